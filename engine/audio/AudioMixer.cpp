/*
 * Finds mixer groups by parameter or path, and checks that a mixer's groups fit together.
 * Parameter reads and writes both go through ExposingGroup, where the first listed match wins.
 * Path and the cycle check share Lineage, which ends even when parents form a loop. Problems runs
 * as the content check of a loaded mixer and reports faults as texts, changing nothing.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/content/TypeRegistry.h"

namespace engine {
namespace {

// The group and its parents up to the root, stopping short of a group seen before, so that a
// cycle in content cannot hang a walk.
std::vector<const AudioMixerGroup*> Lineage(const AudioMixerGroup& group) {
    // Holds at least the group itself, so back() can be used without a check. For a group whose
    // parents lead to a root, the last entry is that root.
    std::vector<const AudioMixerGroup*> lineage;
    for (const AudioMixerGroup* step = &group;
         step != nullptr && std::find(lineage.begin(), lineage.end(), step) == lineage.end();
         step = step->parent.Get()) {
        lineage.push_back(step);
    }
    return lineage;
}

using GroupList = std::vector<AssetRef<AudioMixerGroup>>;

// Compares by identity, so two groups that share a name still count as different. Empty entries
// match only a null group.
bool Lists(GroupList::const_iterator begin, GroupList::const_iterator end, const AudioMixerGroup* group) {
    return std::any_of(begin, end,
                       [group](const AssetRef<AudioMixerGroup>& held) { return held.Get() == group; });
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// How problems name a group: a loaded one by its asset id, which leads to its file (and is set
// before any after-load hook has named the group), any other by its name.
std::string Label(const AudioMixerGroup& group) {
    return Quoted(group.AssetId().empty() ? group.name : group.AssetId());
}

}  // namespace

// Lineage runs from the group upwards, so it is walked backwards to put the root first: SFX under
// Master gives "Master/SFX". In a cycle each name appears once.
std::string AudioMixerGroup::Path() const {
    const std::vector<const AudioMixerGroup*> lineage = Lineage(*this);
    std::string path;
    for (auto step = lineage.rbegin(); step != lineage.rend(); ++step) {
        path += (path.empty() ? "" : "/") + (*step)->name;
    }
    return path;
}

void AudioMixerGroup::NameAfterId() {
    name = NameFromId(AssetId());
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    AudioMixerGroup* group = ExposingGroup(parameter);
    if (group == nullptr) {
        return false;
    }
    // Clamping keeps the volume within the range Problems accepts: 35 becomes 20 and -200 becomes
    // -80.
    group->volume = std::clamp(decibels, kMixerSilentDb, kMixerLoudestDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const AudioMixerGroup* group = ExposingGroup(parameter);
    if (group == nullptr) {
        return false;
    }
    decibels = group->volume;
    return true;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> matches;
    for (const AssetRef<AudioMixerGroup>& group : groups) {
        // A plain, case-sensitive substring test on the whole path, not on separate names: "Mus"
        // finds "Master/Music", and an empty text finds every listed group.
        if (group && group->Path().find(subPath) != std::string::npos) {
            matches.push_back(group.Get());
        }
    }
    return matches;
}

std::vector<std::string> AudioMixer::Problems() const {
    std::vector<std::string> problems;
    for (auto held = groups.begin(); held != groups.end(); ++held) {
        const AudioMixerGroup* group = held->Get();
        if (group == nullptr) {
            problems.push_back("group " + std::to_string(held - groups.begin()) + " is empty");
            continue;
        }
        const std::string name = Label(*group);
        // Looks only at the entries before this one, so the first listing passes and each repeat
        // is reported once. Skipping the rest keeps the group's other problems from being reported
        // again.
        if (Lists(groups.begin(), held, group)) {
            problems.push_back("group " + name + " is listed twice");
            continue;
        }
        // A lineage that reached a root ends in a group without a parent. With parents A to B to C
        // and back to B, A's lineage is A, B, C, and C still has a parent, which gives the cycle
        // away. A is reported too, although it only leads into the loop.
        if (Lineage(*group).back()->parent) {
            problems.push_back("the parents of group " + name + " go round in a cycle");
        } else if (group->parent && !Lists(groups.begin(), groups.end(), group->parent.Get())) {
            problems.push_back("group " + name + " has the parent " + Label(*group->parent) +
                               ", which the mixer does not list");
        }
        // The lookup gives the first listed group with this parameter, so that one passes and
        // later ones with the same parameter are reported.
        if (!group->volumeParameter.empty() && ExposingGroup(group->volumeParameter) != group) {
            problems.push_back("group " + name + " exposes " + Quoted(group->volumeParameter) +
                               ", which another group exposes already");
        }
        // The volume is a plain field that content and code can set directly, past the clamp in
        // SetFloat.
        if (group->volume < kMixerSilentDb || group->volume > kMixerLoudestDb) {
            problems.push_back("group " + name + " has a volume outside -80 to 20 dB");
        }
    }
    return problems;
}

AudioMixerGroup* AudioMixer::ExposingGroup(std::string_view parameter) const {
    // Groups that expose nothing have an empty parameter name, so an empty search would otherwise
    // match the first of them.
    if (parameter.empty()) {
        return nullptr;
    }
    for (const AssetRef<AudioMixerGroup>& group : groups) {
        if (group && group->volumeParameter == parameter) {
            return group.Get();
        }
    }
    return nullptr;
}

void AudioMixerGroup::Describe(TypeBuilder<AudioMixerGroup>& type) {
    type.Field("parent", &AudioMixerGroup::parent)
        .Field("volumeParameter", &AudioMixerGroup::volumeParameter)
        .Field("volume", &AudioMixerGroup::volume)
        .AfterLoad(&AudioMixerGroup::NameAfterId);
}

void AudioMixer::Describe(TypeBuilder<AudioMixer>& type) {
    type.Field("groups", &AudioMixer::groups, NonZero).Check(&AudioMixer::Problems);
}

}  // namespace engine
