#pragma once
// The component that runs a behaviour tree on its object.
//
// Its tree asset is set in content or by SetTree before the tree first runs. Variables set by name
// before or while it runs are the tree's shared variables (a name the tree does not declare is added).
// EnableBehaviour loads the tree when it is not loaded (every task's wake hook runs then, once per
// loaded tree) and starts it; enabling it while it runs ends the running branch and starts it anew,
// resetting every task. The tree ticks once a frame while it runs, and stops when its root finishes.
// A destroyed tree ends its running tasks and then lets them go.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ai/BehaviourTreeAsset.h"
#include "engine/ai/SharedVariable.h"
#include "engine/ai/Task.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"

namespace engine::bt {

class BehaviourTree : public Component {
public:
    static void Describe(TypeBuilder<BehaviourTree>& type);

    AssetRef<BehaviourTreeAsset> tree;

    // A tree set while another is loaded lets the loaded one go.
    void SetTree(BehaviourTreeAsset* asset);
    // Gives the variable of that name the value of `value`; logs an error when the tree's variable of
    // that name is of another type.
    void SetVariable(std::string_view name, const SharedVariableBase& value);
    // The variable of that name, or null.
    SharedVariableBase* FindVariable(std::string_view name) const;

    void EnableBehaviour();
    void DisableBehaviour();
    bool IsRunning() const { return running_; }
    // The root's status: Running while the tree runs, its result once it finished.
    TaskStatus Status() const;
    // The loaded tree's root, or null.
    Task* Root() const { return root_.get(); }

    void FrameStep() override;
    void DestroyStep() override;

private:
    bool Load();
    void Unload();
    void Bind(Task& task);

    std::map<std::string, std::unique_ptr<SharedVariableBase>, std::less<>> variables_;
    std::unique_ptr<Task> root_;
    const BehaviourTreeAsset* loaded_ = nullptr;
    bool running_ = false;
};

}  // namespace engine::bt
