/*
 * Runs children one after another and lets changed conditions cut a running child short. OnUpdate
 * first asks CheckAborts, which may move current_ back, then walks on from current_ until a child
 * runs or ends the composite. results_ keeps what each child gave, for comparing conditionals
 * later, even when a parent asks ConditionsChanged after this composite has ended. The decorators
 * below turn or hold the status of their one child.
 */
#include "engine/ai/TreeComposites.h"

#include "engine/content/TypeRegistry.h"

namespace engine::bt {

void Composite::OnStart() {
    current_ = 0;
    results_.assign(children_.size(), TaskStatus::Inactive);
}

TaskStatus Composite::OnUpdate() {
    // An abort of the running child decides the first step in place of its tick. Kept as a flag and a
    // value rather than an optional: GCC 12 at -O3 takes the optional's value for uninitialised.
    bool abortDecided = false;
    TaskStatus aborted = TaskStatus::Inactive;
    if (current_ < children_.size() && children_[current_]->IsRunning()) {
        if (const std::optional<TaskStatus> outcome = CheckAborts()) {
            abortDecided = true;
            aborted = *outcome;
        }
    }
    while (current_ < children_.size()) {
        const TaskStatus status = abortDecided ? aborted : children_[current_]->Tick();
        // Cleared after one step: the children after the changed conditional are ticked as usual.
        abortDecided = false;
        results_[current_] = status;
        if (status == TaskStatus::Running) {
            return status;
        }
        if (status != GoesOnWith()) {
            return status;
        }
        ++current_;
    }
    return GoesOnWith();
}

std::optional<TaskStatus> Composite::CheckAborts() {
    Task& running = *children_[current_];
    if (Aborts(AbortType::Self)) {
        for (std::size_t i = 0; i < current_; ++i) {
            Task& child = *children_[i];
            if (!child.IsConditional() || results_[i] == TaskStatus::Inactive) {
                continue;
            }
            const TaskStatus now = child.Reevaluate();
            if (now != results_[i]) {
                running.Abort();
                // In a Sequence of a conditional and an action, a conditional that goes from
                // Success to Failure gets here with i = 0: the action is aborted, current_ becomes
                // 0, and OnUpdate records the Failure and ends the Sequence.
                ForgetFrom(i);
                current_ = i;
                return now;
            }
        }
    }
    for (std::size_t i = 0; i < current_; ++i) {
        auto* earlier = dynamic_cast<Composite*>(children_[i].get());
        if (earlier != nullptr && earlier->Aborts(AbortType::LowerPriority) && earlier->ConditionsChanged()) {
            running.Abort();
            ForgetFrom(i);
            current_ = i;
            // With no status decided, OnUpdate ticks the earlier composite, which starts again
            // because it is not running.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool Composite::ConditionsChanged() {
    // results_ is empty until the first OnStart, so a composite that was never entered reports no
    // change.
    for (std::size_t i = 0; i < results_.size(); ++i) {
        Task& child = *children_[i];
        if (child.IsConditional() && results_[i] != TaskStatus::Inactive &&
            child.Reevaluate() != results_[i]) {
            return true;
        }
    }
    return false;
}

void Composite::ForgetFrom(std::size_t index) {
    for (std::size_t i = index; i < results_.size(); ++i) {
        results_[i] = TaskStatus::Inactive;
    }
}

TaskStatus Inverter::Decorate(TaskStatus status) {
    switch (status) {
        case TaskStatus::Success:
            return TaskStatus::Failure;
        case TaskStatus::Failure:
            return TaskStatus::Success;
        default:
            return status;
    }
}

bool Repeater::CanExecute() const {
    if (endOnFailure && last_ == TaskStatus::Failure) {
        return false;
    }
    return repeatForever || runs_ < count;
}

void Repeater::OnChildExecuted(TaskStatus status) {
    if (status != TaskStatus::Running) {
        ++runs_;
        last_ = status;
    }
}

TaskStatus Repeater::Decorate(TaskStatus status) {
    // With count 3, the first two results leave runs_ at 1 and 2 and the Decorator reports
    // Running; the third makes CanExecute false, and last_ is given.
    return status == TaskStatus::Running ? status : last_;
}

void Repeater::OnEnd() {
    // An abort gets here too, so the next entry counts from 0 either way.
    runs_ = 0;
    last_ = TaskStatus::Inactive;
}

void Composite::Describe(TypeBuilder<Composite>& type) {
    type.Field("abortType", &Composite::abortType);
}

void Sequence::Describe(TypeBuilder<Sequence>& type) {
    type.Base<Composite>();
}

void Selector::Describe(TypeBuilder<Selector>& type) {
    type.Base<Composite>();
}

void Repeater::Describe(TypeBuilder<Repeater>& type) {
    type.Field("count", &Repeater::count)
        .Field("repeatForever", &Repeater::repeatForever)
        .Field("endOnFailure", &Repeater::endOnFailure);
}

}  // namespace engine::bt
