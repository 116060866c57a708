#pragma once
// The loaded content pack: settings, data assets, named resources, templates and scenes.
//
// Layout of a pack (content/README.md says more):
//   settings.json            timing, layers, collision matrix, scene build list (ContentSettings.h)
//   assets/<id>.json         data assets: {"type": "WeaponScriptable", "fields": {...}}
//   resources/<name>.json    assets that code loads by name ("Translation"); same form
//   templates/<id>.json      object trees (Template.h)
//   scenes/<name>.json       scenes of the build list: {"objects": [...]}
// An id is the file's path below its folder without ".json" ("Weapons/Cannon"); assets and resources
// share one set of ids.
//
// Loading reads and checks everything before anything is used: malformed JSON, unknown types and
// fields, missing ids, references to the wrong type, zero counts, template cycles. Any problem fails
// the load with every error found, each naming its file and field; the game does not start on broken
// content. After a good load every asset's after-load hook has run, in id order.
//
// One pack is loaded at a time and lives for the process: each asset is one shared instance. Keep it
// loaded until the engine is gone, since components hold its assets and templates.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentSettings.h"
#include "engine/content/Template.h"

namespace engine {

class TypeRegistry;

struct LoadOptions {
    // Folders below the root to read ("templates/Cars", "assets/Weapons"); empty reads the whole pack.
    // settings.json is always read. A library's tests load the part of the pack that its types cover.
    std::vector<std::string> folders;
};

class Content {
public:
    // Loads the pack at `root` with the types of `registry`, which must outlive it. Null when anything
    // is wrong, with every problem in `errors`.
    static std::unique_ptr<Content> Load(const std::filesystem::path& root, const TypeRegistry& registry,
                                         std::vector<ContentError>& errors, const LoadOptions& options = {});
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // The loaded pack; there is one at a time.
    static Content& Get();
    static bool Exists();

    const std::filesystem::path& Root() const { return root_; }
    const TypeRegistry& Registry() const { return registry_; }
    const ContentSettings& Settings() const { return settings_; }

    // The asset of that id, or null.
    Asset* FindAsset(std::string_view id) const;
    // The asset of that id when it is a T, else null.
    template <class T>
    T* FindAsset(std::string_view id) const {
        return dynamic_cast<T*>(FindAsset(id));
    }
    // Every asset that is a T, in id order.
    template <class T>
    std::vector<T*> AssetsOfType() const;
    // The file an asset of assets/ was read from ("assets/Weapons/Cannon.json"), as errors name it.
    static std::string AssetFile(const Asset& asset) { return "assets/" + asset.AssetId() + ".json"; }
    // The resource of that name when it exists and is a T, else null.
    template <class T>
    T* Resource(std::string_view name) const;

    const Template* FindTemplate(std::string_view id) const;
    const Template* FindScene(std::string_view name) const;

private:
    friend class ContentLoader;

    Content(std::filesystem::path root, const TypeRegistry& registry);

    static Content* current_;

    std::filesystem::path root_;
    const TypeRegistry& registry_;
    ContentSettings settings_;
    std::vector<std::unique_ptr<nlohmann::json>> documents_;  // templates' fields point into these
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
    std::map<std::string, Asset*, std::less<>> resources_;
    TemplateReader::TemplateMap templates_;
    TemplateReader::TemplateMap scenes_;
};

template <class T>
std::vector<T*> Content::AssetsOfType() const {
    std::vector<T*> matches;
    for (const auto& [id, asset] : assets_) {
        if (T* match = dynamic_cast<T*>(asset.get())) {
            matches.push_back(match);
        }
    }
    return matches;
}

template <class T>
T* Content::Resource(std::string_view name) const {
    const auto found = resources_.find(name);
    return found != resources_.end() ? dynamic_cast<T*>(found->second) : nullptr;
}

}  // namespace engine
