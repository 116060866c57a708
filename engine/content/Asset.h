#pragma once
// Data assets: objects made from content files, one shared instance each for the whole process.
// The game's `...Scriptable` classes derive from Asset; some of them are changed while the game runs,
// and every holder sees the change because there is only ever the one instance.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// The last part of a content id, which its file is named after ("Audio/Clips/Bullet2" gives
// "Bullet2").
inline std::string NameFromId(std::string_view id) {
    const std::size_t slash = id.rfind('/');
    return std::string(slash == std::string_view::npos ? id : id.substr(slash + 1));
}

class Asset {
public:
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The asset's path under assets/ or resources/ without ".json" ("Weapons/Cannon").
    const std::string& AssetId() const { return assetId_; }

protected:
    Asset() = default;

private:
    friend class ContentLoader;

    std::string assetId_;
};

// A typed reference to an asset. Content names the asset by its id; loading resolves it and fails
// on a missing id or an asset of another type. Assets outlive every holder, so this is a plain
// pointer underneath.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}            // NOLINT(google-explicit-constructor): reads like a pointer
    AssetRef(T* asset) : asset_(asset) {}  // NOLINT(google-explicit-constructor)

    T* Get() const {
        // Checked here rather than on the class, so that an asset can refer to its own type.
        static_assert(std::is_base_of_v<Asset, T>,
                      "asset references name classes derived from engine::Asset");
        return asset_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return asset_ != nullptr; }
    bool operator==(const AssetRef& other) const = default;

private:
    T* asset_ = nullptr;
};

}  // namespace engine
