#pragma once
// The mixer: a tree of groups that sources play into, each group with a volume in decibels that
// may be exposed under a parameter name, so the game can turn "SFX" or "Music" down by name.
// Nothing is mixed; the volumes are state that tests and the null device read.
//
// Mixer and groups are content assets: each group names its parent group, the mixer lists its
// groups. Code may also make them, keeping the groups alive as long as the mixer.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"

namespace engine {

// Decibel range of a group volume; the bottom is silence.
inline constexpr float kMixerSilentDb = -80.0f;
inline constexpr float kMixerLoudestDb = 20.0f;

class AudioMixerGroup : public Asset {
public:
    static void Describe(TypeBuilder<AudioMixerGroup>& type);

    AudioMixerGroup() = default;
    AudioMixerGroup(std::string groupName, AudioMixerGroup* parentGroup, std::string exposedAs)
        : name(std::move(groupName)), parent(parentGroup), volumeParameter(std::move(exposedAs)) {}

    std::string name;                  // a loaded group is named after its file
    AssetRef<AudioMixerGroup> parent;  // none for a root
    std::string volumeParameter;       // the name the volume is exposed under; empty when it is not
    float volume = 0.0f;               // decibels, -80 (silent) to 20

    // Names from the root down, joined by "/" ("Master/SFX").
    std::string Path() const;

    // After loading: takes the name from the asset id.
    void NameAfterId();
};

class AudioMixer : public Asset {
public:
    static void Describe(TypeBuilder<AudioMixer>& type);

    std::vector<AssetRef<AudioMixerGroup>> groups;  // in the order searches report them

    // Sets an exposed volume, clamped to -80..20 dB; false when no group exposes `parameter`.
    bool SetFloat(std::string_view parameter, float decibels);
    // Reads an exposed volume into `decibels`; false (leaving it) when no group exposes `parameter`.
    bool GetFloat(std::string_view parameter, float& decibels) const;

    // Groups whose path contains `subPath`, in list order ("InGame" finds "Master/InGame",
    // "Master" finds every group under it).
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

    // What does not fit together: an empty entry, a group listed twice, a parent outside the mixer,
    // parents that form a cycle, a parameter exposed twice, a volume out of range. One text each,
    // naming loaded groups by asset id; none when all is well. Content refuses a mixer that has any.
    std::vector<std::string> Problems() const;

private:
    AudioMixerGroup* ExposingGroup(std::string_view parameter) const;
};

}  // namespace engine
