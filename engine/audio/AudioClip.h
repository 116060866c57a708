#pragma once
// A sound as content knows it: a name and how long it plays. Nothing is decoded; the null device
// only needs the length to know when a sound ends.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/Asset.h"

namespace engine {

// The last part of an asset id, the name that a loaded audio asset goes by ("Audio/Clips/Bullet2"
// gives "Bullet2").
inline std::string NameFromAssetId(std::string_view id) {
    const std::size_t slash = id.rfind('/');
    return std::string(slash == std::string_view::npos ? id : id.substr(slash + 1));
}

class AudioClip : public Asset {
public:
    AudioClip() = default;
    AudioClip(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}

    std::string name;     // what records and logs call it; a loaded clip is named after its file
    float length = 0.0f;  // seconds at pitch 1

    // After loading: takes the name from the asset id.
    void NameAfterId() { name = NameFromAssetId(AssetId()); }
};

}  // namespace engine
