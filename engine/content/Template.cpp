/*
 * Reads template and scene documents into flat node lists and builds live object trees from them.
 * The reader takes the sources first, then reads templates, pulling in nested ones on demand, and
 * scenes after them. A nested template is expanded into the list of the tree that uses it, with
 * parent indices and field offsets shifted to fit. Field values stay as pointers into the JSON and
 * are converted in Build, once the objects they may refer to exist. Parents stand before their
 * children in the list, and Build depends on that order.
 */
#include "engine/content/Template.h"

#include <algorithm>

#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/ValueCodec.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Deeper trees than this are taken for broken (or hostile) files rather than scenes.
constexpr int kMaxDepth = 100;

// Calls `read` with each entry of the list `json`, named `key` in errors, that is an object of the
// `allowed` keys only.
template <class Read>
void ReadEntries(const Json& json, std::string_view key, std::initializer_list<std::string_view> allowed,
                 ReadContext& context, Read read) {
    // The scopes put the key and the entry's index into error messages. A bad entry is skipped and
    // the rest are still read.
    const ReadContext::FieldScope scope = context.Enter(key);
    if (!detail::IsList(json, context)) {
        return;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        const ReadContext::FieldScope entryScope = context.Enter(i);
        if (detail::CheckKeys(json[i], allowed, context)) {
            read(json[i]);
        }
    }
}

}  // namespace

// Gives the node's index in the list, or -1 for an unknown path.
int Template::FindNode(std::string_view path) const {
    const auto found = paths_.find(path);
    return found != paths_.end() ? found->second : -1;
}

// Includes the root's name, unlike the keys FindNode uses within a template: for the child Body of
// template Tank this gives "Tank/Body", while FindNode expects "Body".
std::string Template::NodePath(int node) const {
    std::string path = nodes_[static_cast<std::size_t>(node)].name;
    for (int parent = nodes_[static_cast<std::size_t>(node)].parent; parent >= 0;
         parent = nodes_[static_cast<std::size_t>(parent)].parent) {
        path = nodes_[static_cast<std::size_t>(parent)].name + "/" + path;
    }
    return path;
}

// Works in three passes: objects with their components, then field values, then after-load hooks.
// The result runs parallel to the node list, so entry i is the object of node i.
std::vector<SceneObject*> Template::Build(SceneObject* parent, bool keepWorld) const {
    const ConstructionScope scope;
    std::vector<SceneObject*> objects(nodes_.size(), nullptr);
    std::vector<std::pair<Component*, const TemplateComponent*>> components;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const TemplateNode& node = nodes_[i];
        // The parent's entry is already filled, because a parent comes before its children in the
        // list.
        SceneObject& object = SceneObject::Create(
            node.name, node.parent >= 0 ? objects[static_cast<std::size_t>(node.parent)] : nullptr);
        object.SetTag(node.tag);
        object.SetLayer(node.layer);
        object.SetLocalPosition(node.position);
        object.SetLocalRotation(node.rotation);
        object.SetLocalScale(node.scale);
        if (!node.active) {
            object.SetActive(false);
        }
        // Done after the local transform is set, since that is what keepWorld preserves as a world
        // transform. Otherwise the same numbers become relative to the parent. In a scene this
        // applies to each of its root objects.
        if (node.parent < 0 && parent != nullptr) {
            object.SetParent(parent, keepWorld);
        }
        for (const TemplateComponent& component : node.components) {
            Component& added = component.type->AddTo(object);
            if (!component.enabled) {
                added.SetEnabled(false);
            }
            components.emplace_back(&added, &component);
        }
        objects[i] = &object;
    }
    ReadContext context(content_, file_);
    // Starts after the last object is made, so a field can refer to an object further down the
    // list.
    for (const auto& [added, component] : components) {
        void* self = component->type->SelfOf(*added);
        for (const TemplateField& field : component->fields) {
            // A field inherited from a nested template refers to objects by that template's own
            // layout, and the offset says where its nodes begin here: with offset 3, its node 2 is
            // objects[5].
            context.UseTree(*field.source, field.offset, objects);
            const ReadContext::FieldScope fieldScope = context.Enter(field.binding->Name());
            field.binding->Read(self, *field.value, context);
        }
    }
    // A loop of its own, so that no hook meets a component whose fields are still unread.
    for (const auto& [added, component] : components) {
        component->type->RunAfterLoad(component->type->SelfOf(*added));
    }
    return objects;
}

TemplateReader::TemplateReader(const Content& content, const TypeRegistry& registry, const LayerTable& layers,
                               std::vector<ContentError>& errors)
    : content_(content), registry_(registry), layers_(layers), errors_(errors) {}

// The document is kept by pointer, and the fields read from it point at its values. It therefore
// has to outlive both the reader and the templates made from it. A second template with the same
// id is ignored.
void TemplateReader::AddTemplate(std::string id, std::string file, const Json& document) {
    templateSources_.emplace(std::move(id), Source{std::move(file), &document});
}

void TemplateReader::AddScene(std::string name, std::string file, const Json& document) {
    sceneSources_.emplace_back(std::move(name), Source{std::move(file), &document});
}

// Templates come first, in whatever order their nesting demands; one already built for another is
// simply found again.
void TemplateReader::Read(TemplateMap& templates, TemplateMap& scenes) {
    for (const auto& [id, source] : templateSources_) {
        // Build reports to this context when an id is unknown or part of a cycle. Neither happens
        // at this level: the id comes from the map itself, and no template is half built between
        // two rounds.
        ReadContext unused(content_, source.file, errors_);
        Build(id, unused);
    }
    for (const auto& [name, source] : sceneSources_) {
        // Held by pointer so that the tree's address survives the move into the map; its fields
        // and components record that address as their source.
        auto scene = std::make_unique<Template>(content_, name, source.file, true);
        ReadScene(*scene, *source.document);
        IndexPaths(*scene);
        scenes.emplace(name, std::move(scene));
    }
    // Moved out last, because nodes of the scenes look up their templates in templates_.
    templates = std::move(templates_);
}

// Checks values without creating objects, hence the empty object list given to the context. The
// tree must have been read completely, since required fields are looked for in the finished field
// lists.
void TemplateReader::CheckFields(const Template& tree) {
    const std::vector<TemplateNode>& nodes = tree.Nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (const TemplateComponent& component : nodes[i].components) {
            ReadContext context(content_, tree.File(), errors_);
            context.UseTree(tree, 0, {});
            context.SetLocation(tree.NodePath(static_cast<int>(i)) + "[" + component.type->Name() + "]");
            for (const TemplateField& field : component.fields) {
                // Overrides pass this test even on a nested template's component, because their
                // source is the tree that wrote them.
                if (field.source != &tree) {
                    continue;  // a nested template's own fields are checked with that template
                }
                const ReadContext::FieldScope scope = context.Enter(field.binding->Name());
                field.binding->Check(*field.value, context);
            }
            // A component from a nested template is held to its required fields where it was
            // declared, so a copy is not reported again.
            if (component.source == &tree) {
                component.type->CheckRequired(
                    [&component](const FieldBinding& required) {
                        // Bindings are compared by address, so a field counts as given when an
                        // entry uses the very same binding.
                        return std::any_of(
                            component.fields.begin(), component.fields.end(),
                            [&required](const TemplateField& field) { return field.binding == &required; });
                    },
                    context);
            }
        }
    }
}

// Returns the finished template, reading it on first demand. Problems with the id itself go to the
// context of the node that named it, while problems inside the template are reported under its own
// file.
const Template* TemplateReader::Build(std::string_view id, ReadContext& reference) {
    const auto source = templateSources_.find(id);
    if (source == templateSources_.end()) {
        reference.Error("no template has the id '" + std::string(id) + "'");
        return nullptr;
    }
    if (source->second.state == State::Built) {
        return templates_.find(id)->second.get();
    }
    if (source->second.state == State::Building) {
        std::string cycle;
        // Starts at the first mention of the id, leaving out templates that merely lead to the
        // cycle: with X, A and B under way and A asked for again, the message ends in "A > B > A".
        for (auto entry = std::find(building_.begin(), building_.end(), id); entry != building_.end();
             ++entry) {
            cycle += *entry + " > ";
        }
        reference.Error("templates contain each other: " + cycle + std::string(id));
        return nullptr;
    }
    source->second.state = State::Building;
    building_.emplace_back(id);
    auto tree = std::make_unique<Template>(content_, std::string(id), source->second.file, false);
    // The last part passed as a location also becomes the root's name, as ReadNode uses it for a
    // template's root.
    ReadNode(*tree, *source->second.document, -1, NameFromId(id), 0);
    IndexPaths(*tree);
    building_.pop_back();
    // Set even when reading reported errors, so a broken template is read once. It may then have
    // no nodes, which ReadNode checks before expanding it.
    source->second.state = State::Built;
    const Template* built = tree.get();
    templates_.emplace(std::string(id), std::move(tree));
    return built;
}

void TemplateReader::ReadScene(Template& scene, const Json& document) {
    ReadContext context(content_, scene.File(), errors_);
    if (detail::CheckKeys(document, {"objects"}, context)) {
        // Parent -1 makes each listed object a root, so a scene can have several where a template
        // has one.
        ReadNodeList(scene, document, "objects", -1, "", 0, context);
    }
}

void TemplateReader::ReadNodeList(Template& tree, const Json& owner, const std::string& key, int parent,
                                  const std::string& prefix, int depth, ReadContext& context) {
    if (!owner.contains(key)) {
        return;
    }
    const ReadContext::FieldScope scope = context.Enter(key);
    const Json& nodes = owner[key];
    if (!detail::IsList(nodes, context)) {
        return;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Until a node's name is known, errors locate it by position, for example
        // "Tank/children[1]".
        ReadNode(tree, nodes[i], parent, prefix + key + "[" + std::to_string(i) + "]", depth);
    }
}

// Appends one node, or the whole expansion of a template, and then its children. On an early
// return the node and what lies below it are left out while its siblings are still read.
void TemplateReader::ReadNode(Template& tree, const Json& json, int parent, const std::string& where,
                              int depth) {
    ReadContext context(content_, tree.File(), errors_);
    context.SetLocation(where);
    // The root has depth 0, so depth 100 still passes and 101 is refused. The count starts again
    // inside a nested template, where Build's cycle check bounds the recursion.
    if (depth > kMaxDepth) {
        context.Error("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
        return;
    }
    if (!detail::CheckKeys(json,
                           {"name", "tag", "layer", "active", "transform", "components", "children",
                            "template", "overrides"},
                           context)) {
        return;
    }
    // Taken before anything is added, so it is the index of the new node or, for a copy, of the
    // nested template's root.
    const int index = static_cast<int>(tree.nodes_.size());
    if (json.contains("template")) {
        const Template* nested = nullptr;
        {
            const ReadContext::FieldScope scope = context.Enter("template");
            if (!json["template"].is_string()) {
                context.Error("expected a template id");
                return;
            }
            nested = Build(json["template"].get_ref<const std::string&>(), context);
        }
        // A template whose root was rejected has no nodes, and then nothing would exist at index.
        if (nested == nullptr || nested->Nodes().empty()) {
            return;
        }
        Expand(tree, *nested, parent);
        // Comes before the node's own components are added, so the search for a type sees what the
        // template brought along.
        if (json.contains("overrides")) {
            ReadComponentOverrides(tree, index, *nested, json["overrides"], context);
        }
    } else {
        if (json.contains("overrides")) {
            const ReadContext::FieldScope scope = context.Enter("overrides");
            context.Error("only a copy of a template (a node with \"template\") has components to override");
        }
        TemplateNode node;
        node.parent = parent;
        // A template's root is named after its file; every other object names itself.
        if (parent < 0 && !tree.IsScene()) {
            node.name = where;
        } else if (!json.contains("name")) {
            context.Error("an object needs a \"name\"");
        }
        tree.nodes_.push_back(std::move(node));
    }
    // The node is reached by index because adding nodes can move the list's storage. This
    // reference is good for the call, which adds none.
    ReadOverrides(tree.nodes_[static_cast<std::size_t>(index)], json, context);
    // From here on the name is settled, so errors use the real path instead of the position.
    context.SetLocation(tree.NodePath(index));
    if (json.contains("components")) {
        ReadComponents(tree, index, json["components"], context);
    }
    // Also runs for a copy of a template, whose extra children go under the copied root, after the
    // template's own nodes.
    ReadNodeList(tree, json, "children", index, tree.NodePath(index) + "/", depth + 1, context);
}

// Writes just the properties whose keys are present. A new node otherwise keeps its defaults and a
// copied root keeps what its template said, which lets one method serve both.
void TemplateReader::ReadOverrides(TemplateNode& node, const Json& json, ReadContext& context) {
    if (json.contains("name")) {
        const ReadContext::FieldScope scope = context.Enter("name");
        ValueCodec<std::string>::Read(json["name"], node.name, context);
        // The slash separates names in paths, so a name holding one would make lookups ambiguous.
        if (node.name.empty() || node.name.find('/') != std::string::npos) {
            context.Error("a name must not be empty nor hold a '/'");
        }
    }
    if (json.contains("tag")) {
        const ReadContext::FieldScope scope = context.Enter("tag");
        ValueCodec<std::string>::Read(json["tag"], node.tag, context);
    }
    if (json.contains("active")) {
        const ReadContext::FieldScope scope = context.Enter("active");
        ValueCodec<bool>::Read(json["active"], node.active, context);
    }
    if (json.contains("layer")) {
        const ReadContext::FieldScope scope = context.Enter("layer");
        const Json& layer = json["layer"];
        if (layer.is_string()) {
            node.layer = layers_.NameToLayer(layer.get_ref<const std::string&>());
            if (node.layer < 0) {
                context.Error("no layer is named '" + layer.get<std::string>() + "'");
                // Back to a valid layer, so that the -1 from the failed lookup does not stay in
                // the node.
                node.layer = 0;
            }
        } else {
            int number = 0;
            detail::ReadWholeNumber(layer, number, context);
            if (number < 0 || number >= kLayerCount) {
                context.Error("a layer is a name or a number from 0 to 31");
            } else {
                node.layer = number;
            }
        }
    }
    if (json.contains("transform")) {
        const ReadContext::FieldScope scope = context.Enter("transform");
        const Json& transform = json["transform"];
        if (!detail::CheckKeys(transform, {"position", "rotation", "scale"}, context)) {
            // This leaves the whole method, which costs nothing while the transform is the last
            // property read; a property added below it would be skipped.
            return;
        }
        if (transform.contains("position")) {
            const ReadContext::FieldScope inner = context.Enter("position");
            ValueCodec<Vec3>::Read(transform["position"], node.position, context);
        }
        if (transform.contains("rotation")) {
            const ReadContext::FieldScope inner = context.Enter("rotation");
            ValueCodec<Quat>::Read(transform["rotation"], node.rotation, context);
        }
        if (transform.contains("scale")) {
            const ReadContext::FieldScope inner = context.Enter("scale");
            ValueCodec<Vec3>::Read(transform["scale"], node.scale, context);
        }
    }
}

void TemplateReader::ReadComponents(Template& tree, int index, const Json& json, ReadContext& context) {
    ReadEntries(json, "components", {"type", "enabled", "fields"}, context, [&](const Json& entry) {
        const TypeInfo* type = ComponentType(entry, context);
        if (type == nullptr) {
            return;
        }
        // The source marks the component as declared by this tree, which is what CheckFields goes
        // by when it looks for required fields.
        TemplateComponent component{type, true, {}, &tree};
        if (entry.contains("enabled")) {
            ValueCodec<bool>::Read(entry["enabled"], component.enabled, context);
        }
        if (entry.contains("fields")) {
            // A context of its own, so that field errors read like "Tank/Body[Health]" instead of
            // a position in the component list.
            ReadContext fieldContext(content_, tree.File(), errors_);
            fieldContext.SetLocation(tree.NodePath(index) + "[" + type->Name() + "]");
            ReadFieldList(tree, *type, entry["fields"], component.fields, fieldContext);
        }
        tree.nodes_[static_cast<std::size_t>(index)].components.push_back(std::move(component));
    });
}

// Changes fields on components that Expand has just copied in. The nested template itself stays as
// it is, so other copies are unaffected.
void TemplateReader::ReadComponentOverrides(Template& tree, int index, const Template& nested,
                                            const Json& json, ReadContext& context) {
    ReadEntries(json, "overrides", {"object", "type", "fields"}, context, [&](const Json& entry) {
        // The path is looked up in the nested template, where "." means its root; a missing or
        // non-string path gives -1 as an unknown one does.
        const int local = entry.contains("object") && entry["object"].is_string()
                              ? nested.FindNode(entry["object"].get_ref<const std::string&>())
                              : -1;
        if (local < 0) {
            const ReadContext::FieldScope objectScope = context.Enter("object");
            context.Error("expected the path of an object of " + nested.Id());
            return;
        }
        const TypeInfo* type = entry.contains("type") && entry["type"].is_string()
                                   ? registry_.Find(entry["type"].get<std::string>())
                                   : nullptr;
        // Expand keeps the nested order, so a local index needs just the copy's start added: with
        // the copy at 4, local node 2 is node 6.
        TemplateNode& node = tree.nodes_[static_cast<std::size_t>(index + local)];
        // Takes the first component that is of the type or derived from it, so a base type's name
        // works too. An unknown type matches nothing and ends in the error below.
        const auto component = std::find_if(
            node.components.begin(), node.components.end(),
            [type](const TemplateComponent& c) { return type != nullptr && c.type->IsA(type->Type()); });
        if (component == node.components.end()) {
            const ReadContext::FieldScope typeScope = context.Enter("type");
            context.Error("the object '" + entry["object"].get<std::string>() + "' of " + nested.Id() +
                          " has no component of that type");
            return;
        }
        if (entry.contains("fields")) {
            const ReadContext::FieldScope fieldsScope = context.Enter("fields");
            std::vector<TemplateField> overrides;
            ReadFieldList(tree, *component->type, entry["fields"], overrides, context);
            for (TemplateField& field : overrides) {
                // The old value is removed first, leaving one entry per binding. The new entry has
                // this tree as its source and offset 0, so its references are resolved in the
                // outer tree, not in the template.
                std::erase_if(component->fields,
                              [&field](const TemplateField& set) { return set.binding == field.binding; });
                component->fields.push_back(field);
            }
        }
    });
}

// Matches field names to bindings and keeps pointers to the values without converting them. An
// unknown name is reported and the remaining fields are still taken.
void TemplateReader::ReadFieldList(const Template& tree, const TypeInfo& type, const Json& json,
                                   std::vector<TemplateField>& fields, ReadContext& context) const {
    if (!json.is_object()) {
        context.Error("expected an object of fields");
        return;
    }
    for (auto field = json.begin(); field != json.end(); ++field) {
        if (const FieldBinding* binding = type.FindField(field.key())) {
            fields.push_back(TemplateField{binding, &field.value(), &tree, 0});
        } else {
            const ReadContext::FieldScope fieldScope = context.Enter(field.key());
            context.Error(type.Name() + " has no such field");
        }
    }
}

// A missing, non-string or unknown name and a type of another kind share one error; an abstract
// type has its own, since its name is valid but no instance can be made.
const TypeInfo* TemplateReader::ComponentType(const Json& entry, ReadContext& context) const {
    const ReadContext::FieldScope scope = context.Enter("type");
    const TypeInfo* type = entry.contains("type") && entry["type"].is_string()
                               ? registry_.Find(entry["type"].get<std::string>())
                               : nullptr;
    if (type == nullptr || type->Kind() != TypeKind::Component) {
        context.Error("expected the name of a registered component type");
        return nullptr;
    }
    if (type->IsAbstract()) {
        context.Error(type->Name() + " is abstract: content can name only the types derived from it");
        return nullptr;
    }
    return type;
}

// Appends a copy of the nested template's nodes. The two trees must differ, as the loop reads one
// list while growing the other; Build ensures this by refusing a template that is still being
// built.
void TemplateReader::Expand(Template& tree, const Template& nested, int parent) {
    const int base = static_cast<int>(tree.nodes_.size());
    for (const TemplateNode& node : nested.Nodes()) {
        TemplateNode copy = node;
        // With base 3, a node whose parent was 0 gets parent 3, while the nested root takes the
        // parent given by the caller.
        copy.parent = node.parent < 0 ? parent : node.parent + base;
        for (TemplateComponent& component : copy.components) {
            for (TemplateField& field : component.fields) {
                // Offsets add up through the levels: a field at offset 2 within the nested
                // template ends at 5 when that template is placed at 3.
                field.offset += base;
            }
        }
        tree.nodes_.push_back(std::move(copy));
    }
}

// Fills the table behind FindNode, once the tree's nodes are complete. A scene's keys begin with
// the root object's name, as in "Tank/Body", because it can have several roots.
void TemplateReader::IndexPaths(Template& tree) {
    for (std::size_t i = 0; i < tree.nodes_.size(); ++i) {
        std::string path;
        const TemplateNode* node = &tree.nodes_[i];
        // A template's root is "." and its name is not part of the paths below it.
        while (node->parent >= 0 || tree.IsScene()) {
            path = path.empty() ? node->name : node->name + "/" + path;
            if (node->parent < 0) {
                break;
            }
            node = &tree.nodes_[static_cast<std::size_t>(node->parent)];
        }
        // When siblings share a name, emplace keeps the first, so the path leads to the earlier
        // node.
        tree.paths_.emplace(path.empty() ? "." : path, static_cast<int>(i));
    }
}

}  // namespace engine
