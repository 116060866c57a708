#pragma once
// The mixer: a tree of groups that sources play into, each group with a volume in decibels that
// may be exposed under a parameter name, so the game can turn "SFX" or "Music" down by name.
// Nothing is mixed; the volumes are state that tests and the null device read.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decibel range of a group volume; the bottom is silence.
inline constexpr float kMixerSilentDb = -80.0f;
inline constexpr float kMixerLoudestDb = 20.0f;

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, AudioMixerGroup* parent, std::string volumeParameter);
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& Name() const { return name_; }
    AudioMixerGroup* Parent() const { return parent_; }
    // Names from the root down, joined by "/" ("Master/SFX").
    const std::string& Path() const { return path_; }
    // The parameter the volume is exposed under; empty when it is not exposed.
    const std::string& VolumeParameter() const { return volumeParameter_; }
    float VolumeDb() const { return volumeDb_; }
    void SetVolumeDb(float decibels);  // clamped to -80..20

private:
    std::string name_;
    AudioMixerGroup* parent_;
    std::string path_;
    std::string volumeParameter_;
    float volumeDb_ = 0.0f;  // -80 (silent) to 20
};

class AudioMixer {
public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Adds a group under `parent` (a group of this mixer; null for a root). An empty
    // `volumeParameter` leaves the volume unexposed; a parameter name already in use is an error
    // and gives null.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr,
                              std::string volumeParameter = {});

    // Sets an exposed volume, clamped to -80..20 dB; false when no group exposes `parameter`.
    bool SetFloat(std::string_view parameter, float decibels);
    // Reads an exposed volume into `decibels`; false (leaving it) when no group exposes `parameter`.
    bool GetFloat(std::string_view parameter, float& decibels) const;

    // Groups whose path contains `subPath`, in the order they were added ("InGame" finds
    // "Master/InGame", "Master" finds every group under it).
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups_; }

private:
    AudioMixerGroup* ExposingGroup(std::string_view parameter) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // owned; sources keep pointers to them
};

}  // namespace engine
