/*
 * Loads a content pack in stages and gives access to the result. ContentLoader fills a Content
 * whose maps own the assets, templates and scenes, while the parsed documents stay in memory
 * because later stages point into them. Objects are created before their fields are read, so
 * references can be resolved whatever the file order. Problems gather in one shared error list,
 * and the loader stops at set points when that list is not empty. The static current_ pointer
 * marks the one pack that exists, from construction to destruction.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/content/TypeRegistry.h"
#include "engine/content/ValueCodec.h"

namespace engine {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kSettingsFile = "settings.json";

// The library's own prefix ("[json.exception.parse_error.101] ") means nothing to a content author.
std::string WithoutPrefix(const char* what) {
    const std::string message = what;
    const std::size_t end = message.find("] ");
    return message.starts_with("[json.exception.") && end != std::string::npos ? message.substr(end + 2)
                                                                               : message;
}

// "templates/Cars/Tank.json" below "templates" is "Cars/Tank".
std::string IdOf(const std::string& file, std::string_view folder) {
    // In the example above the file has 24 characters and the folder 9, so the id starts at 10 and
    // runs for 24 - 9 - 1 - 5 = 9 characters.
    return file.substr(folder.size() + 1,
                       file.size() - folder.size() - 1 - fs::path(file).extension().string().size());
}

}  // namespace

// Reads a pack into a Content in the order that lets every reference be checked: settings, asset
// instances, templates and scenes, then every field, then the assets' after-load hooks.
class ContentLoader {
public:
    ContentLoader(Content& content, std::vector<ContentError>& errors, const LoadOptions& options)
        : content_(content), errors_(errors), options_(options) {}

    bool Load();

private:
    // An asset waiting for its fields. The pointers are borrowed: the asset belongs to the
    // content's asset map and the fields lie inside a kept document; fields is null when the
    // document has none.
    struct LoadedAsset {
        Asset* asset;
        const TypeInfo* type;
        const Json* fields;
        std::string file;
    };

    bool Included(std::string_view file) const;
    std::vector<std::string> Files(std::string_view folder) const;
    const Json* Parse(const std::string& file);
    void CreateAsset(const std::string& file, std::string id, const Json& document, bool resource);
    void CheckBuildList();
    void Report(std::string file, std::string message) {
        errors_.push_back({std::move(file), {}, std::move(message)});
    }

    Content& content_;
    std::vector<ContentError>& errors_;
    const LoadOptions& options_;
    std::vector<LoadedAsset> assets_;
};

bool ContentLoader::Load() {
    const Json* settings = Parse(kSettingsFile);
    if (settings == nullptr) {
        return false;
    }
    ReadContext settingsContext(content_, kSettingsFile, errors_);
    content_.settings_ = ContentSettings::Read(*settings, settingsContext);
    if (!errors_.empty()) {
        return false;  // everything below names layers and scenes
    }

    // Assets come before resources, so when both folders hold the same id, the resource's file is
    // the one reported.
    for (const bool resource : {false, true}) {
        const std::string_view folder = resource ? "resources" : "assets";
        for (const std::string& file : Files(folder)) {
            if (const Json* document = Parse(file)) {
                CreateAsset(file, IdOf(file, folder), *document, resource);
            }
        }
    }

    TemplateReader reader(content_, content_.registry_, content_.settings_.Layers(), errors_);
    for (const std::string& file : Files("templates")) {
        if (const Json* document = Parse(file)) {
            reader.AddTemplate(IdOf(file, "templates"), file, *document);
        }
    }
    for (const std::string& file : Files("scenes")) {
        if (const Json* document = Parse(file)) {
            reader.AddScene(IdOf(file, "scenes"), file, *document);
        }
    }
    reader.Read(content_.templates_, content_.scenes_);
    // Needs the scenes that Read has just been given to fill, since it looks each listed name up
    // with FindScene.
    CheckBuildList();

    for (const auto* trees : {&content_.templates_, &content_.scenes_}) {
        for (const auto& [id, tree] : *trees) {
            reader.CheckFields(*tree);
        }
    }
    // By now every asset instance exists, so a field may name an asset whose file comes later in
    // the order.
    for (const LoadedAsset& loaded : assets_) {
        if (loaded.fields != nullptr) {
            ReadContext context(content_, loaded.file, errors_);
            loaded.type->ReadFields(loaded.type->SelfOf(*loaded.asset), *loaded.fields, context);
        }
    }
    // The checks below look at field values, so they run only when every field was read without an
    // error.
    if (!errors_.empty()) {
        return false;
    }
    for (const LoadedAsset& loaded : assets_) {
        for (std::string& problem : loaded.type->RunCheck(loaded.type->SelfOf(*loaded.asset))) {
            Report(loaded.file, std::move(problem));
        }
    }
    if (!errors_.empty()) {
        return false;
    }
    // Pack checks receive the whole content, and run only once each asset has passed its own
    // check.
    for (const TypeRegistry::PackCheck check : content_.registry_.PackChecks()) {
        for (ContentError& error : check(content_)) {
            errors_.push_back(std::move(error));
        }
    }
    if (!errors_.empty()) {
        return false;
    }
    // Walks the map rather than assets_ to get id order across both folders; assets_ holds
    // everything from assets before anything from resources. The type is looked up by the object's
    // dynamic class.
    for (const auto& [id, asset] : content_.assets_) {
        const TypeInfo& type = *content_.registry_.Find(typeid(*asset));
        type.RunAfterLoad(type.SelfOf(*asset));
    }
    return true;
}

bool ContentLoader::Included(std::string_view file) const {
    if (options_.folders.empty()) {
        return true;
    }
    return std::any_of(options_.folders.begin(), options_.folders.end(), [file](const std::string& folder) {
        // The match must end at a path boundary: "templates/Cars" takes in
        // "templates/Cars/Tank.json" but not "templates/CarsOld/Tank.json". A full file path also
        // matches itself.
        return file.starts_with(folder) && (file.size() == folder.size() || file[folder.size()] == '/');
    });
}

std::vector<std::string> ContentLoader::Files(std::string_view folder) const {
    std::vector<std::string> files;
    const fs::path base = content_.root_ / folder;
    std::error_code error;
    // The error-code overloads do not throw, and a folder that does not exist gives an empty list.
    for (fs::recursive_directory_iterator entry(base, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error) && entry->path().extension() == ".json") {
            std::string file =
                std::string(folder) + "/" + entry->path().lexically_relative(base).generic_string();
            if (Included(file)) {
                files.push_back(std::move(file));
            }
        }
    }
    // Directory iteration has no specified order; sorting makes the load order, and with it the
    // order of errors, repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

const Json* ContentLoader::Parse(const std::string& file) {
    std::ifstream stream(content_.root_ / file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // Catches a file that could not be opened. An empty file gets past this and is reported below
    // as invalid JSON.
    if (!stream) {
        Report(file, "cannot be read");
        return nullptr;
    }
    try {
        // Each document has its own heap allocation, so pointers into it stay valid when the
        // vector grows.
        content_.documents_.push_back(std::make_unique<Json>(Json::parse(text.str())));
    } catch (const Json::exception& error) {
        Report(file, "is not valid JSON: " + WithoutPrefix(error.what()));
        return nullptr;
    }
    return content_.documents_.back().get();
}

void ContentLoader::CreateAsset(const std::string& file, std::string id, const Json& document,
                                bool resource) {
    ReadContext context(content_, file, errors_);
    if (!detail::CheckKeys(document, {"type", "fields"}, context)) {
        return;
    }
    const ReadContext::FieldScope scope = context.Enter("type");
    // The contains test must come first, because operator[] on a const JSON object requires the
    // key to exist.
    const TypeInfo* type = document.contains("type") && document["type"].is_string()
                               ? content_.registry_.Find(document["type"].get<std::string>())
                               : nullptr;
    if (type == nullptr || type->Kind() != TypeKind::Asset) {
        context.Error("expected the name of a registered asset type");
        return;
    }
    if (type->IsAbstract()) {
        context.Error(type->Name() + " is abstract: content can name only the types derived from it");
        return;
    }
    // Tested before anything is stored: emplace would refuse the second asset and destroy it,
    // leaving a dangling pointer in assets_.
    if (content_.assets_.contains(id)) {
        Report(file, "another asset or resource has the id '" + id + "'");
        return;
    }
    std::unique_ptr<Asset> asset = type->NewAsset();
    asset->assetId_ = id;
    assets_.push_back(
        LoadedAsset{asset.get(), type, document.contains("fields") ? &document["fields"] : nullptr, file});
    if (resource) {
        // Must precede the next statement, which moves both the id and the ownership away.
        content_.resources_.emplace(id, asset.get());
    }
    content_.assets_.emplace(std::move(id), std::move(asset));
}

void ContentLoader::CheckBuildList() {
    ReadContext context(content_, kSettingsFile, errors_);
    const ReadContext::FieldScope scope = context.Enter("scenes");
    for (const std::string& name : content_.settings_.Scenes()) {
        const std::string file = "scenes/" + name + ".json";
        // A scene outside the chosen folders is skipped, so a partial load does not complain about
        // scenes it was told to leave out.
        if (Included(file) && content_.FindScene(name) == nullptr) {
            context.Error("the scene '" + name + "' has no file " + file);
        }
    }
}

Content* Content::current_ = nullptr;

Content::Content(fs::path root, const TypeRegistry& registry) : root_(std::move(root)), registry_(registry) {
    // Set already here, so Get and Exists answer for this pack while it is still loading.
    current_ = this;
}

Content::~Content() {
    if (current_ == this) {
        current_ = nullptr;
    }
}

std::unique_ptr<Content> Content::Load(const fs::path& root, const TypeRegistry& registry,
                                       std::vector<ContentError>& errors, const LoadOptions& options) {
    // The loader takes a non-empty list as failure, so errors left from an earlier call would
    // reject a good pack.
    errors.clear();
    if (Exists()) {
        errors.push_back({root.string(), {}, "another content pack is loaded; unload it first"});
        return nullptr;
    }
    std::unique_ptr<Content> content(new Content(root, registry));
    ContentLoader loader(*content, errors, options);
    if (!loader.Load()) {
        // Returning destroys the half-loaded content, whose destructor clears current_, so another
        // Load can follow.
        return nullptr;
    }
    return content;
}

Content& Content::Get() {
    if (current_ == nullptr) {
        std::fprintf(stderr, "content: no content pack is loaded\n");
        std::abort();
    }
    return *current_;
}

bool Content::Exists() {
    return current_ != nullptr;
}

Asset* Content::FindAsset(std::string_view id) const {
    // The maps compare with std::less<>, so a string_view is looked up without building a string.
    const auto found = assets_.find(id);
    return found != assets_.end() ? found->second.get() : nullptr;
}

const Template* Content::FindTemplate(std::string_view id) const {
    const auto found = templates_.find(id);
    return found != templates_.end() ? found->second.get() : nullptr;
}

const Template* Content::FindScene(std::string_view name) const {
    const auto found = scenes_.find(name);
    return found != scenes_.end() ? found->second.get() : nullptr;
}

}  // namespace engine
