#pragma once
// Templates: object trees read from content, ready to be built any number of times.
//
// A template file describes one root object:
//
//     {
//       "name": "Tank", "tag": "Enemy", "layer": "Enemy", "active": true,
//       "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//       "components": [{"type": "Health", "enabled": true, "fields": {"maxHealth": 100, "bar": "Body/Bar"}}],
//       "children": [{"name": "Body", ...}, {"template": "Parts/Turret", "name": "Turret"}]
//     }
//
// Every key may be left out except a child's "name" (the root is named after the file). "layer"
// takes a layer name or number. A node with "template" is a copy of that template, whose root takes
// the node's name, tag, layer, active flag and transform where they are given, and gains the node's
// components and children. It may also set fields of the components inside the copy:
//
//     {"template": "Cars/TestCar", "overrides": [
//         {"object": "Vehicle", "type": "NewPlayerCar", "fields": {"healthScript": "HealthBar"}}]}
//
// "object" is a path inside the copied template ("." its root), "type" the component type of that
// object (the first one of the type), and the values read as the node's own would: references name
// objects of the file that writes them. A scene file is read the same way, as
// {"objects": [root, root, ...]}.
//
// Nested templates are expanded when content loads, so a tree is a flat list of nodes in creation
// order, parents before children.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/core/LayerTable.h"
#include "engine/math/Math.h"

namespace engine {

class Content;
class FieldBinding;
class SceneObject;
class ReadContext;
class Template;
class TypeInfo;
class TypeRegistry;

struct TemplateField {
    const FieldBinding* binding;
    const nlohmann::json* value;  // inside the document that Content keeps
    const Template* source;       // the template whose file wrote it: its paths name objects
    int offset;                   // where the source's nodes begin in this tree
};

struct TemplateComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<TemplateField> fields;  // a field set again (an override) appears once, as set last
    const Template* source = nullptr;   // the template whose file added the component
};

struct TemplateNode {
    std::string name;
    int parent = -1;  // index of the parent node; -1 for a root
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::vector<TemplateComponent> components;
};

class Template {
public:
    Template(const Content& content, std::string id, std::string file, bool scene)
        : content_(content), id_(std::move(id)), file_(std::move(file)), scene_(scene) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // The path under templates/ without ".json" ("Cars/Tank"), or a scene's name.
    const std::string& Id() const { return id_; }
    const std::string& File() const { return file_; }
    const Content& Owner() const { return content_; }
    bool IsScene() const { return scene_; }

    const std::vector<TemplateNode>& Nodes() const { return nodes_; }
    const std::string& RootName() const { return nodes_.front().name; }

    // The node a path names ("." the root of a template, "Body/Gun" below it; in a scene the path
    // starts with a root's name), or -1. Among siblings of one name the first is meant.
    int FindNode(std::string_view path) const;
    // A node's names from its root ("Tank/Body"), as errors name it.
    std::string NodePath(int node) const;

    // Builds the tree: its roots under `parent` (the active scene when null), keeping their world
    // transform with `keepWorld`, else their local one. Fields are set, then every after-load hook
    // runs, then the tree wakes. The new objects, by node.
    std::vector<SceneObject*> Build(SceneObject* parent, bool keepWorld) const;

private:
    friend class TemplateReader;

    const Content& content_;
    std::string id_;
    std::string file_;
    bool scene_;
    std::vector<TemplateNode> nodes_;
    std::map<std::string, int, std::less<>> paths_;
};

// Turns template and scene documents into Templates, expanding nested templates and reporting what
// is wrong in their structure (fields are checked later, once every asset exists).
class TemplateReader {
public:
    using TemplateMap = std::map<std::string, std::unique_ptr<Template>, std::less<>>;

    TemplateReader(const Content& content, const TypeRegistry& registry, const LayerTable& layers,
                   std::vector<ContentError>& errors);

    void AddTemplate(std::string id, std::string file, const nlohmann::json& document);
    void AddScene(std::string name, std::string file, const nlohmann::json& document);
    // Builds everything added.
    void Read(TemplateMap& templates, TemplateMap& scenes);
    // Checks the values of the fields that the tree's own file sets; every template and asset the
    // fields may name must exist by then.
    void CheckFields(const Template& tree);

private:
    enum class State { Waiting, Building, Built };
    struct Source {
        std::string file;
        const nlohmann::json* document;
        State state = State::Waiting;
    };

    const Template* Build(std::string_view id, ReadContext& reference);
    void ReadScene(Template& scene, const nlohmann::json& document);
    // Reads a node and its subtree under `parent`; `where` names it in errors until its name is known.
    void ReadNode(Template& tree, const nlohmann::json& node, int parent, const std::string& where,
                  int depth);
    // Reads the list `owner[key]` as nodes under `parent`, named in errors `prefix` + "key[i]".
    void ReadNodeList(Template& tree, const nlohmann::json& owner, const std::string& key, int parent,
                      const std::string& prefix, int depth, ReadContext& context);
    void ReadOverrides(TemplateNode& node, const nlohmann::json& json, ReadContext& context);
    void ReadComponents(Template& tree, int index, const nlohmann::json& json, ReadContext& context);
    // Sets fields of the components of the copy of `nested` whose nodes begin at `index`.
    void ReadComponentOverrides(Template& tree, int index, const Template& nested, const nlohmann::json& json,
                                ReadContext& context);
    // Reads the fields object `json` of a component of `type` into `fields`, written by `tree`.
    void ReadFieldList(const Template& tree, const TypeInfo& type, const nlohmann::json& json,
                       std::vector<TemplateField>& fields, ReadContext& context) const;
    const TypeInfo* ComponentType(const nlohmann::json& entry, ReadContext& context) const;
    // Appends a copy of `nested` whose root hangs under `parent`.
    static void Expand(Template& tree, const Template& nested, int parent);
    static void IndexPaths(Template& tree);

    const Content& content_;
    const TypeRegistry& registry_;
    const LayerTable& layers_;
    std::vector<ContentError>& errors_;
    std::map<std::string, Source, std::less<>> templateSources_;
    std::vector<std::pair<std::string, Source>> sceneSources_;
    std::vector<std::string> building_;  // ids being built, outermost first: a repeat is a cycle
    TemplateMap templates_;
};

}  // namespace engine
