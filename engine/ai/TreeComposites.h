#pragma once
// The parents every tree is built from: the sequence and the selector (with conditional aborts), the
// inverter and the repeater.
//
// Conditional aborts. While a composite runs a child, before that child's tick:
// - Self: the conditionals among its own earlier children are re-evaluated; when one now gives
//   another status than it did, the running child is aborted and the composite goes on from that
//   conditional with its new status.
// - LowerPriority: each earlier child that is a composite with LowerPriority re-evaluates its
//   conditionals; when one has changed, the running child (a branch of lower priority) is aborted
//   and that earlier child is entered anew.
// - Both: the two together.

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "engine/ai/Task.h"
#include "engine/content/Describe.h"
#include "engine/core/EnumNames.h"

namespace engine::bt {

enum class AbortType { None = 0, Self = 1, LowerPriority = 2, Both = 3 };
constexpr auto NamesOf(AbortType) {
    return EnumNames<AbortType>({{AbortType::None, "None"},
                                 {AbortType::Self, "Self"},
                                 {AbortType::LowerPriority, "LowerPriority"},
                                 {AbortType::Both, "Both"}});
}

// Runs its children in order while each gives the status it goes on with.
class Composite : public Task {
public:
    static void Describe(TypeBuilder<Composite>& type);

    AbortType abortType = AbortType::None;

    std::size_t MinChildren() const override { return 1; }
    std::size_t MaxChildren() const override { return std::numeric_limits<std::size_t>::max(); }

    void OnStart() override;
    TaskStatus OnUpdate() override;

    // Re-evaluates the conditionals among the children that gave a status since the composite was
    // entered; true when one gives another now.
    bool ConditionsChanged();

protected:
    // The status with which the composite moves to the next child; any other ends it.
    virtual TaskStatus GoesOnWith() const = 0;

private:
    bool Aborts(AbortType kind) const { return abortType == kind || abortType == AbortType::Both; }
    // Applies the aborts to the running child: the new status of a changed own conditional, else
    // nothing (with current_ moved back to an earlier child to enter).
    std::optional<TaskStatus> CheckAborts();
    void ForgetFrom(std::size_t index);

    std::size_t current_ = 0;
    std::vector<TaskStatus> results_;  // each child's status since the composite was entered
};

// Succeeds when every child succeeds; the first failure fails it.
class Sequence final : public Composite {
public:
    static void Describe(TypeBuilder<Sequence>& type);

protected:
    TaskStatus GoesOnWith() const override { return TaskStatus::Success; }
};

// Succeeds with the first child that succeeds; fails when every child fails.
class Selector final : public Composite {
public:
    static void Describe(TypeBuilder<Selector>& type);

protected:
    TaskStatus GoesOnWith() const override { return TaskStatus::Failure; }
};

// Turns success into failure and failure into success.
class Inverter final : public Decorator {
public:
    bool CanExecute() const override { return !done_; }
    void OnChildExecuted(TaskStatus status) override { done_ = status != TaskStatus::Running; }
    TaskStatus Decorate(TaskStatus status) override;
    void OnEnd() override { done_ = false; }

private:
    bool done_ = false;
};

// Runs its child `count` times, or for ever, one run at most a tick; gives the child's last status.
class Repeater final : public Decorator {
public:
    static void Describe(TypeBuilder<Repeater>& type);

    int count = 1;
    bool repeatForever = false;
    bool endOnFailure = false;  // a failure of the child ends the repeating

    bool CanExecute() const override;
    void OnChildExecuted(TaskStatus status) override;
    TaskStatus Decorate(TaskStatus status) override;
    void OnEnd() override;

private:
    int runs_ = 0;
    TaskStatus last_ = TaskStatus::Inactive;
};

}  // namespace engine::bt
