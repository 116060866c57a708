#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixerGroup* parent, std::string volumeParameter)
    : name_(std::move(name)),
      parent_(parent),
      path_(parent != nullptr ? parent->path_ + "/" + name_ : name_),
      volumeParameter_(std::move(volumeParameter)) {}

void AudioMixerGroup::SetVolumeDb(float decibels) {
    volumeDb_ = std::clamp(decibels, kMixerSilentDb, kMixerLoudestDb);
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent,
                                      std::string volumeParameter) {
    const bool parentIsOurs =
        parent == nullptr || std::any_of(groups_.begin(), groups_.end(),
                                         [parent](const auto& group) { return group.get() == parent; });
    if (!parentIsOurs) {
        Log::Error("Mixer group \"" + name + "\" names a parent group of another mixer");
        return nullptr;
    }
    if (!volumeParameter.empty() && ExposingGroup(volumeParameter) != nullptr) {
        Log::Error("Mixer group \"" + name + "\" exposes \"" + volumeParameter +
                   "\", which another group exposes already");
        return nullptr;
    }
    groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), parent, std::move(volumeParameter)));
    return groups_.back().get();
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    AudioMixerGroup* group = ExposingGroup(parameter);
    if (group == nullptr) {
        return false;
    }
    group->SetVolumeDb(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const AudioMixerGroup* group = ExposingGroup(parameter);
    if (group == nullptr) {
        return false;
    }
    decibels = group->VolumeDb();
    return true;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> matches;
    for (const std::unique_ptr<AudioMixerGroup>& group : groups_) {
        if (group->Path().find(subPath) != std::string::npos) {
            matches.push_back(group.get());
        }
    }
    return matches;
}

AudioMixerGroup* AudioMixer::ExposingGroup(std::string_view parameter) const {
    if (parameter.empty()) {
        return nullptr;
    }
    for (const std::unique_ptr<AudioMixerGroup>& group : groups_) {
        if (group->VolumeParameter() == parameter) {
            return group.get();
        }
    }
    return nullptr;
}

}  // namespace engine
