/*
 * Builds a tree of tasks from an asset, connects their fields to named variables and ticks the
 * root once a frame until it finishes. Loading happens on the first enabling and the tasks are
 * then reused, until another asset is set or the component is destroyed. The variables belong to
 * the component, so they outlast an unload.
 */
#include "engine/ai/BehaviourTree.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::bt {

namespace {

// Visits a parent before its children, so wake and reset hooks run from the root down.
void EachTask(Task& task, void (*visit)(Task&)) {
    visit(task);
    for (const std::unique_ptr<Task>& child : task.Children()) {
        EachTask(*child, visit);
    }
}

}  // namespace

void BehaviourTree::SetTree(BehaviourTreeAsset* asset) {
    if (tree.Get() == asset) {
        return;
    }
    // Unloading also stops the tree; the new one waits for EnableBehaviour.
    Unload();
    tree = asset;
}

void BehaviourTree::SetVariable(std::string_view name, const SharedVariableBase& value) {
    const auto found = variables_.find(name);
    if (found == variables_.end()) {
        variables_.emplace(std::string(name), value.Clone());
    } else if (!found->second->Assign(value)) {
        // A mismatch is logged and not added under the name; whoever sets a name first fixes its
        // type.
        Log::Error("The behaviour tree's variable \"" + std::string(name) + "\" is of another type",
                   &Owner());
    }
}

SharedVariableBase* BehaviourTree::FindVariable(std::string_view name) const {
    const auto found = variables_.find(name);
    return found != variables_.end() ? found->second.get() : nullptr;
}

void BehaviourTree::EnableBehaviour() {
    if (!Load()) {
        return;
    }
    // A tree that has already finished skips this block and starts again without OnReset.
    if (running_) {
        root_->Abort();
        EachTask(*root_, [](Task& task) { task.OnReset(); });
    }
    running_ = true;
}

void BehaviourTree::DisableBehaviour() {
    if (running_) {
        root_->Abort();
        running_ = false;
    }
}

TaskStatus BehaviourTree::Status() const {
    return root_ ? root_->Status() : TaskStatus::Inactive;
}

void BehaviourTree::FrameStep() {
    // running_ implies a loaded root: it is set only after Load succeeds and cleared before the
    // root is released.
    if (running_ && root_->Tick() != TaskStatus::Running) {
        running_ = false;
    }
}

void BehaviourTree::DestroyStep() {
    Unload();
}

bool BehaviourTree::Load() {
    if (root_) {
        return true;
    }
    const BehaviourTreeAsset* asset = tree.Get();
    if (asset == nullptr) {
        Log::Error("The behaviour tree on " + Owner().Name() + " has no tree to run", &Owner());
        return false;
    }
    for (const TreeVariable& variable : asset->variables) {
        // A value set by name before loading wins over the asset's prototype.
        if (!variables_.contains(variable.name)) {
            variables_.emplace(variable.name, variable.prototype->Clone());
        }
    }
    root_ = asset->root.Build(Content::Get().Registry());
    // Set before Bind, whose error message reads the asset's id from it.
    loaded_ = asset;
    // Binding comes before waking, because OnAwake may already read shared fields, as CheckIfHit
    // does to find its car.
    Bind(*root_);
    EachTask(*root_, [](Task& task) { task.OnAwake(); });
    return true;
}

void BehaviourTree::Unload() {
    // Running tasks are aborted while they still exist; only then is the root released, and its
    // tasks with it.
    DisableBehaviour();
    root_.reset();
    loaded_ = nullptr;
}

void BehaviourTree::Bind(Task& task) {
    for (SharedFieldBase* field : task.SharedFields()) {
        // A field that names no variable is left unbound.
        if (field->VariableName().empty()) {
            continue;
        }
        SharedVariableBase* variable = FindVariable(field->VariableName());
        // A failed binding is logged and the walk goes on, so the remaining fields still get
        // bound.
        if (variable == nullptr || !field->Bind(*variable)) {
            Log::Error("The behaviour tree " + loaded_->AssetId() + " binds " + field->BoundAt() + " to \"" +
                           field->VariableName() + "\", which holds no " + field->TypeName(),
                       &Owner());
        }
    }
    for (const std::unique_ptr<Task>& child : task.Children()) {
        Bind(*child);
    }
}

void BehaviourTree::Describe(TypeBuilder<BehaviourTree>& type) {
    type.Field("tree", &BehaviourTree::tree);
}

}  // namespace engine::bt
