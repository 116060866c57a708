/*
 * Takes a task through start, updates and end. Tick runs one step and Abort cuts a run short, and
 * both stop the children before the task's own OnEnd. Decorator::OnUpdate ticks its one child
 * through the same path.
 */
#include "engine/ai/Task.h"

namespace engine::bt {

TaskStatus Task::Tick() {
    if (!running_) {
        running_ = true;
        status_ = TaskStatus::Running;
        OnStart();
    }
    TaskStatus status = OnUpdate();
    if (status == TaskStatus::Inactive) {
        status = TaskStatus::Failure;
    }
    status_ = status;
    if (status != TaskStatus::Running) {
        // Decorate may turn a child's Running into a result, so a child can still be running here.
        AbortChildren();
        running_ = false;
        OnEnd();
    }
    return status;
}

void Task::Abort() {
    if (!running_) {
        return;
    }
    AbortChildren();
    running_ = false;
    status_ = TaskStatus::Inactive;
    OnEnd();
}

TaskStatus Task::Reevaluate() {
    status_ = OnUpdate();
    return status_;
}

void Task::AbortChildren() {
    for (const std::unique_ptr<Task>& child : children_) {
        child->Abort();
    }
}

TaskStatus Decorator::OnUpdate() {
    Task& child = *children_.front();
    if (!child.IsRunning() && !CanExecute()) {
        // A Repeater with count 0 gives Inactive here, which Tick turns into Failure.
        return Decorate(TaskStatus::Inactive);
    }
    const TaskStatus status = child.Tick();
    OnChildExecuted(status);
    if (status != TaskStatus::Running && CanExecute()) {
        // One run of the child a tick, so that a repeated child that finishes at once cannot spin.
        return Decorate(TaskStatus::Running);
    }
    return Decorate(status);
}

}  // namespace engine::bt
