#pragma once
// A sound as content knows it: a name and how long it plays. Nothing is decoded; the null device
// only needs the length to know when a sound ends.

#include <string>
#include <utility>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"

namespace engine {

class AudioClip : public Asset {
public:
    static void Describe(TypeBuilder<AudioClip>& type);

    AudioClip() = default;
    AudioClip(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}

    std::string name;     // what records and logs call it; a loaded clip is named after its file
    float length = 0.0f;  // seconds at pitch 1

    // After loading: takes the name from the asset id.
    void NameAfterId() { name = NameFromId(AssetId()); }
};

}  // namespace engine
