#pragma once
// A behaviour tree as content: its shared variables and its nodes, each a registered task type with
// its fields and children.
//
//     {"type": "BehaviourTreeAsset", "fields": {
//         "variables": [{"name": "LowHealth", "type": "SharedFloat", "fields": {"Value": 0.3}}],
//         "root": {"task": "Repeater", "name": "Forever", "fields": {"repeatForever": true},
//                  "children": [{"task": "CheckIfLowOnHealth",
//                                "fields": {"LowHealthThreshold": {"variable": "LowHealth"}}}]}}}
//
// Loading checks every node: an unknown task, a field the task lacks, a parent without its child or a
// leaf with children, and a field bound to a variable the tree does not declare (or of another type)
// fail the load, naming the file and the node.
//
// Task and variable types are registered with AddTreeType, which makes them content records as well.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ai/SharedVariable.h"
#include "engine/ai/Task.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/ValueCodec.h"

namespace engine::bt {

// How the runtime makes the registered task and variable types.
struct TreeTypeMaker {
    std::unique_ptr<Task> (*newTask)() = nullptr;
    void* (*taskSelf)(Task&) = nullptr;
    std::unique_ptr<SharedVariableBase> (*newVariable)() = nullptr;
    void* (*variableSelf)(SharedVariableBase&) = nullptr;
};

// The maker of a registered tree type, or null.
const TreeTypeMaker* FindTreeType(std::type_index type);
void AddTreeMaker(std::type_index type, TreeTypeMaker maker);

// Registers a task type (derived from Task) or a variable type (derived from SharedVariableBase).
template <class T>
void AddTreeType(TypeRegistry& registry) {
    static_assert(std::is_base_of_v<Task, T> || std::is_base_of_v<SharedVariableBase, T>,
                  "tree types are tasks and shared variables");
    registry.Add<T>();
    TreeTypeMaker maker;
    if constexpr (std::is_base_of_v<Task, T>) {
        if constexpr (!std::is_abstract_v<T>) {
            maker.newTask = []() -> std::unique_ptr<Task> { return std::make_unique<T>(); };
        }
        maker.taskSelf = [](Task& task) -> void* { return static_cast<T*>(&task); };
    } else {
        maker.newVariable = []() -> std::unique_ptr<SharedVariableBase> { return std::make_unique<T>(); };
        maker.variableSelf = [](SharedVariableBase& variable) -> void* { return static_cast<T*>(&variable); };
    }
    AddTreeMaker(typeid(T), maker);
}

// One node of a tree as content gives it.
struct TreeNode {
    std::string task;  // the registered task type
    std::string name;  // optional, for messages
    std::string at;    // where in the file ("root.children[1]")
    const TypeInfo* type = nullptr;
    std::shared_ptr<Task> prototype;  // the fields as read
    std::vector<TreeNode> children;

    // A new task with the node's fields, and its children made the same way.
    std::unique_ptr<Task> Build(const TypeRegistry& registry) const;
    // "node "Hunt" (Sequence) at root.children[0]".
    std::string Label() const;
};

struct TreeVariable {
    std::string name;
    std::shared_ptr<SharedVariableBase> prototype;  // the type and the starting value
};

class BehaviourTreeAsset : public Asset {
public:
    static void Describe(TypeBuilder<BehaviourTreeAsset>& type);

    std::vector<TreeVariable> variables;
    TreeNode root;

    const TreeVariable* FindVariable(std::string_view name) const;

private:
    std::vector<std::string> CheckTree() const;
};

}  // namespace engine::bt

namespace engine {

template <>
struct ValueCodec<bt::TreeNode> : PlainCodec<bt::TreeNode> {
    static void Read(const nlohmann::json& json, bt::TreeNode& node, ReadContext& context);
};

template <>
struct ValueCodec<bt::TreeVariable> : PlainCodec<bt::TreeVariable> {
    static void Read(const nlohmann::json& json, bt::TreeVariable& variable, ReadContext& context);
};

}  // namespace engine
