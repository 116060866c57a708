/*
 * Turns JSON content into C++ values and copies values that need more than assignment, reporting
 * each problem with the file and field it concerns. The codecs of the header call the helpers in
 * detail, which look up registered types, names and objects through the ReadContext passed along.
 * Readers enter a scope around each nested value, so an error raised deep inside can spell out its
 * path. Failures are reported and counted rather than thrown, and callers that need to know
 * compare the error count before and after. Object paths resolve only after UseTree has set the
 * current tree.
 */
#include "engine/content/ValueCodec.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace engine {

using Json = nlohmann::json;

ReadContext::ReadContext(const Content& content, std::string_view file, std::vector<ContentError>& errors)
    : content_(content), file_(file), errors_(&errors) {}

ReadContext::ReadContext(const Content& content, std::string_view file)
    : content_(content), file_(file), errors_(nullptr) {}

const TypeRegistry& ReadContext::Registry() const {
    return content_.Registry();
}

// Replaces the file, tree, offset and objects together, but leaves the location and the error
// count as they were. The tree and the array behind the span are not copied, so both must outlive
// the reads that follow.
void ReadContext::UseTree(const Template& tree, int offset, std::span<SceneObject* const> objects) {
    file_ = tree.File();
    tree_ = &tree;
    offset_ = offset;
    objects_ = objects;
}

ReadContext::FieldScope ReadContext::Enter(std::string_view field) {
    // The segment keeps only a view of the name, so the text must live as long as the returned
    // scope. Scopes must end in reverse order, because each one pops whatever segment is last.
    segments_.push_back(Segment{field, 0, false});
    return FieldScope(*this);
}

ReadContext::FieldScope ReadContext::Enter(std::size_t index) {
    segments_.push_back(Segment{{}, index, true});
    return FieldScope(*this);
}

// Joins the location and the open segments. Location "Tank/Body[Health]" with the segments
// "slots", index 2 and "speed" gives "Tank/Body[Health].slots[2].speed". A name gets a dot before
// it only when something precedes it; an index never does.
std::string ReadContext::FieldPath() const {
    std::string path = location_;
    for (const Segment& segment : segments_) {
        if (segment.isIndex) {
            path += '[';
            path += std::to_string(segment.index);
            path += ']';
        } else {
            if (!path.empty()) {
                path += ".";
            }
            path += segment.name;
        }
    }
    return path;
}

void ReadContext::Error(std::string_view message) {
    // Counted in both modes, since ReadEnum and ReadRotation detect a failed nested read by a
    // change in this number.
    ++errorCount_;
    ContentError error{std::string(file_), FieldPath(), std::string(message)};
    if (errors_ != nullptr) {
        errors_->push_back(std::move(error));
    } else {
        Log::Error(error.ToString());
    }
}

Asset* ReadContext::FindAsset(std::string_view id) {
    Asset* asset = content_.FindAsset(id);
    if (asset == nullptr) {
        Error("no asset has the id '" + std::string(id) + "'");
    }
    return asset;
}

const Template* ReadContext::FindTemplate(std::string_view id) {
    const Template* found = content_.FindTemplate(id);
    if (found == nullptr) {
        Error("no template has the id '" + std::string(id) + "'");
    }
    return found;
}

// typeid of the reference gives the asset's dynamic type, so the message names what the asset
// really is, not the base class.
void ReadContext::WrongAssetType(const Asset& asset, const std::type_info& wanted) {
    Error("the asset '" + asset.AssetId() + "' is a " + Registry().NameOf(typeid(asset)) + ", not a " +
          Registry().NameOf(wanted));
}

SceneObject* ReadContext::FindObject(std::string_view path, const std::type_info* componentType) {
    if (tree_ == nullptr) {
        Error("objects can be named only in templates and scenes");
        return nullptr;
    }
    const int local = tree_->FindNode(path);
    if (local < 0) {
        Error("no object has the path '" + std::string(path) + "'");
        return nullptr;
    }
    if (!objects_.empty()) {
        // Node indices are local to the tree, while objects_ covers the whole tree being built:
        // with an offset of 5, local node 2 is objects_[7]. A missing component is not reported on
        // this path; the caller's GetComponent deals with it.
        return objects_[static_cast<std::size_t>(offset_ + local)];
    }
    // With no objects yet, the component is checked against the template's node instead. The
    // result is null even when the check passes, so null alone does not mean an error.
    if (componentType != nullptr) {
        const std::vector<TemplateComponent>& components =
            tree_->Nodes()[static_cast<std::size_t>(local)].components;
        const bool carries =
            std::any_of(components.begin(), components.end(), [componentType](const TemplateComponent& c) {
                // A wanted type of plain Component accepts whatever component the node has, but a
                // node without components still fails.
                return *componentType == typeid(Component) || c.type->IsA(*componentType);
            });
        if (!carries) {
            Error("the object '" + std::string(path) + "' has no " + Registry().NameOf(*componentType));
        }
    }
    return nullptr;
}

Object* CopyContext::Remap(Object* original) const {
    const auto found = copies_.find(original);
    // Null comes back as null, because Map takes references and so never stores a null key.
    return found != copies_.end() ? found->second : original;
}

namespace detail {

// Writes `value` only when it returns true, so a failed read leaves the caller's enum as it was.
bool ReadEnum(const std::type_info& type, const Json& json, std::int64_t& value, ReadContext& context) {
    const EnumInfo* info = context.Registry().FindEnum(type);
    if (info == nullptr) {
        context.Error("the enum " + ShortTypeName(type) + " is not registered");
        return false;
    }
    const auto& values = info->values;
    if (json.is_string()) {
        const std::string& name = json.get_ref<const std::string&>();
        const auto found = std::find_if(values.begin(), values.end(),
                                        [&name](const auto& entry) { return entry.first == name; });
        if (found == values.end()) {
            context.Error("'" + name + "' is not a value of " + info->name);
            return false;
        }
        value = found->second;
        return true;
    }
    if (!json.is_number()) {
        context.Error("expected a name or a number of " + info->name);
        return false;
    }
    // ReadWholeNumber returns nothing, so its failure shows only in the error count. It accepts
    // 2.0 as 2 and refuses 2.5.
    const int errorsBefore = context.ErrorCount();
    std::int64_t number = 0;
    ReadWholeNumber(json, number, context);
    if (context.ErrorCount() != errorsBefore) {
        return false;
    }
    // The number must equal one registered value. With 1 and 2 registered, their combination 3 is
    // refused.
    if (std::none_of(values.begin(), values.end(),
                     [number](const auto& entry) { return entry.second == number; })) {
        context.Error(std::to_string(number) + " is not a value of " + info->name);
        return false;
    }
    value = number;
    return true;
}

void ReadRecord(const std::type_info& type, void* record, const Json& json, ReadContext& context) {
    const TypeInfo* info = context.Registry().Find(type);
    if (info == nullptr || info->Kind() != TypeKind::Record) {
        context.Error("the record type " + ShortTypeName(type) + " is not registered");
        return;
    }
    info->ReadFields(record, json, context);
}

void CopyRecord(const std::type_info& type, const void* from, void* to, const CopyContext& context) {
    const TypeInfo* info = context.Registry().Find(type);
    if (info == nullptr || info->Kind() != TypeKind::Record) {
        // A CopyContext collects no errors, so this goes straight to the log and `to` keeps its
        // contents.
        Log::Error("The record type " + ShortTypeName(type) + " is not registered, so it is not copied");
        return;
    }
    info->CopyFields(from, to, context);
}

void ReadFloats(const Json& json, float* values, std::size_t count, ReadContext& context) {
    const bool numbers =
        json.is_array() && json.size() == count &&
        std::all_of(json.begin(), json.end(), [](const Json& entry) { return entry.is_number(); });
    // Length and element types are checked before anything is written, so a list of the wrong
    // shape leaves `values` untouched.
    if (!numbers) {
        context.Error("expected a list of " + std::to_string(count) + " numbers");
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double number = json[i].get<double>();
        // Checked as a double, before narrowing. Entries ahead of the failing one are already
        // stored: [1, 1e39, 3] writes only the first.
        if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            context.Error("the number is too large");
            return;
        }
        values[i] = static_cast<float>(number);
    }
}

void ReadRotation(const Json& json, Quat& rotation, ReadContext& context) {
    if (json.is_array() && json.size() == 3) {
        Vec3 degrees{0.0f};
        ReadFloats(json, &degrees[0], 3, context);
        rotation = Euler(degrees);
        return;
    }
    Vec4 xyzw{0.0f};
    const int errorsBefore = context.ErrorCount();
    // Every value that is not a list of three lands here, so a list of two is told that four
    // numbers are expected.
    ReadFloats(json, &xyzw[0], 4, context);
    if (context.ErrorCount() != errorsBefore) {
        return;
    }
    // The dot product is the squared length, so the limit corresponds to a length of about 1e-6.
    if (glm::dot(xyzw, xyzw) < 1e-12f) {
        context.Error("a rotation needs a quaternion that is not zero");
        return;
    }
    // The constructor takes w first, while the JSON list has it last. [0, 0, 0, 2] becomes the
    // identity rotation with w = 1.
    rotation = glm::normalize(Quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z));
}

void ReadBounds(const Json& json, Bounds& bounds, ReadContext& context) {
    if (!CheckKeys(json, {"center", "extents"}, context)) {
        return;
    }
    // Both keys are optional, and an absent one keeps the value already in `bounds`.
    for (const auto& [key, slot] :
         {std::pair{"center", &bounds.center}, std::pair{"extents", &bounds.extents}}) {
        if (json.contains(key)) {
            const ReadContext::FieldScope scope = context.Enter(key);
            ValueCodec<Vec3>::Read(json[key], *slot, context);
        }
    }
}

void ReadPrefab(const Json& json, Prefab& prefab, ReadContext& context) {
    if (json.is_null()) {
        prefab = Prefab();
    } else if (json.is_string()) {
        if (const Template* found = context.FindTemplate(json.get_ref<const std::string&>())) {
            prefab = Prefab(*found);
        }
    } else if (json.is_object() && json.size() == 1 && json.contains("object") &&
               json["object"].is_string()) {
        // While content is checked FindObject gives null for a valid path too, so `prefab` then
        // stays unchanged.
        if (SceneObject* object = context.FindObject(json["object"].get_ref<const std::string&>(), nullptr)) {
            prefab = Prefab(*object);
        }
    } else {
        context.Error("expected a template id, or {\"object\": path} for an object of the same tree");
    }
}

bool CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, ReadContext& context) {
    if (!object.is_object()) {
        context.Error("expected an object");
        return false;
    }
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        if (std::find(allowed.begin(), allowed.end(), entry.key()) == allowed.end()) {
            const ReadContext::FieldScope scope = context.Enter(entry.key());
            context.Error("unknown key");
        }
    }
    // Unknown keys are reported one by one but still give true, so the caller goes on to read the
    // known keys and one pass can show several problems.
    return true;
}

bool IsList(const Json& json, ReadContext& context) {
    if (!json.is_array()) {
        context.Error("expected a list");
        return false;
    }
    return true;
}

}  // namespace detail
}  // namespace engine
