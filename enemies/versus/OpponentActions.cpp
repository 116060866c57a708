/*
 * Turns the opponent's target and attack readiness into behaviour-tree statuses and steers the
 * driver's Escaping flag. The actions that need a target look it up on every update and return
 * DropTarget's result when it is gone. The decorators keep a child status in executionStatus,
 * which decides whether the child may execute again.
 */
#include "enemies/versus/OpponentActions.h"

#include "engine/content/TypeRegistry.h"

using engine::bt::TaskStatus;

namespace {

// Success and Failure are final: the child is not executed again until OnEnd puts the status back
// to Inactive.
bool RunsOrWaits(TaskStatus status) {
    return status == TaskStatus::Inactive || status == TaskStatus::Running;
}

}  // namespace

TaskStatus FollowTarget::OnUpdate() {
    return Target() != nullptr ? TaskStatus::Running : DropTarget();
}

void EscapeFromTarget::OnStart() {
    if (PlayerAIScript* driver = Script()) {
        driver->Escaping = true;
    }
}

TaskStatus EscapeFromTarget::OnUpdate() {
    return Target() != nullptr ? TaskStatus::Success : DropTarget();
}

TaskStatus MoveToTarget::OnUpdate() {
    const engine::SceneObject* target = Target();
    if (target == nullptr) {
        return DropTarget();
    }
    // The limit is inclusive: a distance of exactly 2 counts as reached, 2.1 keeps the task
    // running.
    if (engine::Distance(Script()->Owner().Position(), target->Position()) <= kReach) {
        DropTarget();
        return TaskStatus::Success;
    }
    return TaskStatus::Running;
}

TaskStatus UseSpecialAttack::OnUpdate() {
    NewPlayerCar* car = Car();
    if (car == nullptr || !car->SpecialAttackReady) {
        return TaskStatus::Failure;
    }
    car->Action();
    // Success means that Action was called, not that the attack had an effect.
    return TaskStatus::Success;
}

bool ToggleEscape::CanExecute() const {
    return RunsOrWaits(executionStatus);
}

TaskStatus ToggleEscape::Decorate(TaskStatus status) {
    if (PlayerAIScript* driver = Script()) {
        // Inactive counts as a failure here, so a child that has not run also sets the flag.
        // Running and Success clear it, even if EscapeFromTarget had set it.
        driver->Escaping = status == TaskStatus::Failure || status == TaskStatus::Inactive;
    }
    return status;
}

bool IgnoreNode::CanExecute() const {
    return RunsOrWaits(executionStatus);
}

void IgnoreNode::OnChildExecuted(TaskStatus status) {
    // With Ignore set, even a Running child is recorded as Success, which makes CanExecute false.
    executionStatus = Ignore.Get() ? TaskStatus::Success : status;
}

TaskStatus IgnoreNode::Decorate(TaskStatus status) {
    // The child's real status is stored although the returned one may differ: with Ignore set,
    // Running is kept here while the parent receives Success.
    executionStatus = status;
    return Ignore.Get() ? TaskStatus::Success : status;
}

void FollowTarget::Describe(engine::TypeBuilder<FollowTarget>& type) {
    type.Field("AIScript", &FollowTarget::script);
}

void EscapeFromTarget::Describe(engine::TypeBuilder<EscapeFromTarget>& type) {
    type.Field("AIScript", &EscapeFromTarget::script);
}

void MoveToTarget::Describe(engine::TypeBuilder<MoveToTarget>& type) {
    type.Field("AIScript", &MoveToTarget::script);
}

void UseSpecialAttack::Describe(engine::TypeBuilder<UseSpecialAttack>& type) {
    type.Field("AIScript", &UseSpecialAttack::script);
}

void ToggleEscape::Describe(engine::TypeBuilder<ToggleEscape>& type) {
    type.Field("AIScript", &ToggleEscape::script).Field("executionStatus", &ToggleEscape::executionStatus);
}

void IgnoreNode::Describe(engine::TypeBuilder<IgnoreNode>& type) {
    type.Field("Ignore", &IgnoreNode::Ignore).Field("executionStatus", &IgnoreNode::executionStatus);
}
