/*
 * Reads a behaviour tree from JSON into nodes and variables that each hold a prototype object,
 * checks the bindings between them, and builds new task trees by copying the prototypes. The
 * codecs look a type name up in the content registry and then in a process-wide table of makers,
 * so a type must be registered before a tree that names it is read. A node that fails to read
 * keeps a null prototype, which CheckTree tests for and Build does not.
 */
#include "engine/ai/BehaviourTreeAsset.h"

#include <functional>
#include <unordered_map>

namespace engine::bt {

namespace {

// A function-local static is made on first use, so the table is ready even for a registration that
// runs during static initialisation.
std::unordered_map<std::type_index, TreeTypeMaker>& Makers() {
    static std::unordered_map<std::type_index, TreeTypeMaker> makers;
    return makers;
}

// The tree type of that name, or null with the problem reported.
const TypeInfo* FindType(std::string_view name, std::string_view kind, ReadContext& context) {
    const TypeInfo* type = context.Registry().Find(name);
    const TreeTypeMaker* maker = type != nullptr ? FindTreeType(type->Type()) : nullptr;
    // A registered type may have no maker, or one for the other kind: an abstract task and a
    // variable type both leave newTask null. All of these count as unknown, so after a non-null
    // result callers use the matching maker function without testing it.
    const bool fits =
        maker != nullptr && (kind == "task" ? maker->newTask != nullptr : maker->newVariable != nullptr);
    if (!fits) {
        context.Error("unknown " + std::string(kind) + " type \"" + std::string(name) + "\"");
        return nullptr;
    }
    return type;
}

void EachNode(const TreeNode& node, const std::function<void(const TreeNode&)>& visit) {
    visit(node);
    for (const TreeNode& child : node.children) {
        EachNode(child, visit);
    }
}

}  // namespace

// The pointer aims into the table. Entries of an unordered_map stay in place when others are
// added, so it remains valid, and registering the same type again overwrites the maker it points
// to.
const TreeTypeMaker* FindTreeType(std::type_index type) {
    const auto found = Makers().find(type);
    return found != Makers().end() ? &found->second : nullptr;
}

void AddTreeMaker(std::type_index type, TreeTypeMaker maker) {
    Makers().insert_or_assign(type, maker);
}

// Needs a node that was read without failure, as type and prototype are dereferenced untested here
// and in every child. It binds no shared field itself.
std::unique_ptr<Task> TreeNode::Build(const TypeRegistry& registry) const {
    const TreeTypeMaker& maker = *FindTreeType(type->Type());
    std::unique_ptr<Task> built = maker.newTask();
    // CopyFields takes untyped pointers to the concrete object. A Task pointer may hold another
    // address than the derived object, so taskSelf casts before the type is dropped.
    type->CopyFields(maker.taskSelf(*prototype), maker.taskSelf(*built), CopyContext(registry));
    for (const TreeNode& child : children) {
        built->AddChild(child.Build(registry));
    }
    return built;
}

std::string TreeNode::Label() const {
    std::string label = "node ";
    if (!name.empty()) {
        label += "\"" + name + "\" ";
    }
    return label + "(" + task + ") at " + at;
}

const TreeVariable* BehaviourTreeAsset::FindVariable(std::string_view name) const {
    for (const TreeVariable& variable : variables) {
        if (variable.name == name) {
            return &variable;
        }
    }
    return nullptr;
}

std::vector<std::string> BehaviourTreeAsset::CheckTree() const {
    std::vector<std::string> problems;
    // Each variable is compared with the ones before it, so a name used twice gives one problem
    // and a name used three times gives three (none, then one, then two).
    for (std::size_t i = 0; i < variables.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (variables[i].name == variables[j].name) {
                problems.push_back("the variable \"" + variables[i].name + "\" is declared twice");
            }
        }
    }
    // This covers both a root left out and one whose task could not be read. Children are read
    // only after the prototype is made, so there is nothing below to check.
    if (!root.prototype) {
        problems.emplace_back("the tree has no root");
        return problems;
    }
    EachNode(root, [&](const TreeNode& node) {
        if (!node.prototype) {
            return;  // reported when it was read
        }
        for (const SharedFieldBase* field : node.prototype->SharedFields()) {
            if (field->VariableName().empty()) {
                continue;
            }
            // Accepts only tests the type. Bind would leave the prototype's field pointing at the
            // asset's own variable.
            const TreeVariable* variable = FindVariable(field->VariableName());
            if (variable == nullptr) {
                problems.push_back(node.Label() + ": " + field->BoundAt() + " is bound to \"" +
                                   field->VariableName() + "\", which the tree does not declare");
            } else if (!field->Accepts(*variable->prototype)) {
                problems.push_back(node.Label() + ": " + field->BoundAt() + " takes a " + field->TypeName() +
                                   ", and \"" + field->VariableName() + "\" is another type");
            }
        }
    });
    return problems;
}

// CheckTree looks names used under "root" up in "variables", so it is a check on the whole asset
// and not part of reading a node.
void BehaviourTreeAsset::Describe(TypeBuilder<BehaviourTreeAsset>& type) {
    type.Field("variables", &BehaviourTreeAsset::variables)
        .Field("root", &BehaviourTreeAsset::root)
        .Check(&BehaviourTreeAsset::CheckTree);
}

}  // namespace engine::bt

namespace engine {

// The path and name are stored first because Label uses them in later messages. The type must be
// known before the prototype can be made, and the prototype before its fields can be read.
void ValueCodec<bt::TreeNode>::Read(const nlohmann::json& json, bt::TreeNode& node, ReadContext& context) {
    if (!detail::CheckKeys(json, {"task", "name", "fields", "children"}, context)) {
        return;
    }
    node.at = context.FieldPath();
    if (json.contains("name")) {
        const ReadContext::FieldScope scope = context.Enter("name");
        ValueCodec<std::string>::Read(json["name"], node.name, context);
    }
    if (!json.contains("task")) {
        context.Error("names no task");
        return;
    }
    {
        // The inner block ends this scope before "fields" and "children" are entered, so their
        // paths do not nest under "task".
        const ReadContext::FieldScope scope = context.Enter("task");
        ValueCodec<std::string>::Read(json["task"], node.task, context);
        node.type = bt::FindType(node.task, "task", context);
    }
    if (node.type == nullptr) {
        return;
    }
    const bt::TreeTypeMaker& maker = *bt::FindTreeType(node.type->Type());
    node.prototype = maker.newTask();
    if (json.contains("fields")) {
        const ReadContext::FieldScope scope = context.Enter("fields");
        node.type->ReadFields(maker.taskSelf(*node.prototype), json["fields"], context);
    }
    // A missing list is treated as an empty one, so a task that needs a child still fails the
    // count below.
    const nlohmann::json noChildren = nlohmann::json::array();
    const nlohmann::json& children = json.contains("children") ? json["children"] : noChildren;
    const ReadContext::FieldScope scope = context.Enter("children");
    if (!detail::IsList(children, context)) {
        return;
    }
    const bt::Task& task = *node.prototype;
    if (children.size() < task.MinChildren()) {
        context.Error(node.Label() + ": needs " +
                      (task.MaxChildren() == 1 ? std::string("one child") : std::string("a child at least")));
    } else if (children.size() > task.MaxChildren()) {
        context.Error(
            node.Label() + ": " +
            (task.MaxChildren() == 0 ? std::string("takes no children") : std::string("takes one child")));
    }
    // Children are read even after a wrong count, so that their own errors are reported in the
    // same load.
    ValueCodec<std::vector<bt::TreeNode>>::Read(children, node.children, context);
}

void ValueCodec<bt::TreeVariable>::Read(const nlohmann::json& json, bt::TreeVariable& variable,
                                        ReadContext& context) {
    if (!detail::CheckKeys(json, {"name", "type", "fields"}, context)) {
        return;
    }
    {
        const ReadContext::FieldScope scope = context.Enter("name");
        // A missing key is passed on as JSON null, which leaves the string codec to deal with it
        // under the key's path.
        ValueCodec<std::string>::Read(json.contains("name") ? json["name"] : nlohmann::json(), variable.name,
                                      context);
    }
    const TypeInfo* type = nullptr;
    {
        const ReadContext::FieldScope scope = context.Enter("type");
        std::string typeName;
        ValueCodec<std::string>::Read(json.contains("type") ? json["type"] : nlohmann::json(), typeName,
                                      context);
        type = bt::FindType(typeName, "variable", context);
    }
    if (type == nullptr) {
        return;
    }
    const bt::TreeTypeMaker& maker = *bt::FindTreeType(type->Type());
    // Without "fields" the variable keeps its default value, which is 0 for a SharedFloat.
    variable.prototype = maker.newVariable();
    if (json.contains("fields")) {
        const ReadContext::FieldScope scope = context.Enter("fields");
        type->ReadFields(maker.variableSelf(*variable.prototype), json["fields"], context);
    }
}

}  // namespace engine
