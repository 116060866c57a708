#pragma once
// The tasks a behaviour tree is made of, and how the tree runs them.
//
// A tree is ticked once a frame from its root. A task that is entered is started (OnStart), then
// updated (OnUpdate) each tick until it returns Success or Failure, then ended (OnEnd). A task that
// its parent gives up while it runs (a conditional abort, or its parent ending first) is aborted: it
// is ended with no result and reads Inactive. OnAwake runs once on every task when the tree is
// loaded, before anything starts; OnReset runs on every task when the tree restarts.
//
// Leaves are conditionals (tests that conditional aborts may re-evaluate: a re-evaluation calls
// OnUpdate alone, without start or end) and actions. Parents are decorators, which run one child
// and shape its result, and composites, which run their children in order (TreeComposites.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

namespace engine::bt {

enum class TaskStatus : std::int32_t { Inactive = 0, Failure = 1, Success = 2, Running = 3 };
constexpr auto NamesOf(TaskStatus) {
    return EnumNames<TaskStatus>({{TaskStatus::Inactive, "Inactive"},
                                  {TaskStatus::Failure, "Failure"},
                                  {TaskStatus::Success, "Success"},
                                  {TaskStatus::Running, "Running"}});
}

class SharedFieldBase;

class Task {
public:
    Task() = default;
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Once, when the tree that holds the task is loaded.
    virtual void OnAwake() {}
    // Each time the task is entered.
    virtual void OnStart() {}
    // Each tick while the task runs; Running keeps it running. Inactive counts as Failure.
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    // When the task leaves, with a result or aborted.
    virtual void OnEnd() {}
    // When the tree restarts.
    virtual void OnReset() {}

    virtual bool IsConditional() const { return false; }
    // How many children content may give the task.
    virtual std::size_t MinChildren() const { return 0; }
    virtual std::size_t MaxChildren() const { return 0; }

    // Starts the task when it is not running, updates it, and ends it when it has a result.
    TaskStatus Tick();
    // Ends a running task without a result; nothing when it does not run.
    void Abort();
    // A conditional's test again, for a conditional abort: its update alone.
    TaskStatus Reevaluate();

    bool IsRunning() const { return running_; }
    // The last result, Running while it runs, Inactive before its first and after an abort.
    TaskStatus Status() const { return status_; }

    const std::vector<std::unique_ptr<Task>>& Children() const { return children_; }
    void AddChild(std::unique_ptr<Task> child) { children_.push_back(std::move(child)); }
    // The task's fields that may be bound to the tree's variables.
    const std::vector<SharedFieldBase*>& SharedFields() const { return sharedFields_; }

protected:
    // A parent's children are what it runs; leaves have none.
    std::vector<std::unique_ptr<Task>> children_;

private:
    friend class SharedFieldBase;

    void AbortChildren();

    bool running_ = false;
    TaskStatus status_ = TaskStatus::Inactive;
    std::vector<SharedFieldBase*> sharedFields_;
};

class Conditional : public Task {
public:
    bool IsConditional() const override { return true; }
};

class Action : public Task {};

// Runs its one child while CanExecute allows, and turns the child's status into its own. When the
// child finishes and CanExecute still allows, the child runs again from the next tick.
class Decorator : public Task {
public:
    std::size_t MinChildren() const override { return 1; }
    std::size_t MaxChildren() const override { return 1; }

    // Asked before the child is entered, and again after each of its results.
    virtual bool CanExecute() const { return true; }
    // Told each status of the child.
    virtual void OnChildExecuted(TaskStatus /*status*/) {}
    // Turns the child's status (Running included) into the decorator's.
    virtual TaskStatus Decorate(TaskStatus status) { return status; }

    TaskStatus OnUpdate() final;
};

}  // namespace engine::bt
