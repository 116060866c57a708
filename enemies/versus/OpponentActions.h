#pragma once
// What the opponent does about its target, and the two decorators of its trees.

#include "enemies/versus/OpponentTask.h"
#include "engine/ai/SharedVariable.h"
#include "engine/ai/Task.h"
#include "engine/content/Describe.h"

// Runs while there is a target.
class FollowTarget final : public OpponentAction {
public:
    static void Describe(engine::TypeBuilder<FollowTarget>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

// Flees from the target: sets Escaping when entered, which stays set after it ends.
class EscapeFromTarget final : public OpponentAction {
public:
    static void Describe(engine::TypeBuilder<EscapeFromTarget>& type);
    void OnStart() override;
    engine::bt::TaskStatus OnUpdate() override;
};

// Runs until the opponent is within reach of its target, then drops it and succeeds.
class MoveToTarget final : public OpponentAction {
public:
    static void Describe(engine::TypeBuilder<MoveToTarget>& type);
    static constexpr float kReach = 2.0f;  // world units
    engine::bt::TaskStatus OnUpdate() override;
};

// Fires the special attack when it is ready.
class UseSpecialAttack final : public OpponentAction {
public:
    static void Describe(engine::TypeBuilder<UseSpecialAttack>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

class ReturnRunning final : public engine::bt::Action {
public:
    engine::bt::TaskStatus OnUpdate() override { return engine::bt::TaskStatus::Running; }
};

class ReturnSuccess final : public engine::bt::Action {
public:
    engine::bt::TaskStatus OnUpdate() override { return engine::bt::TaskStatus::Success; }
};

class ReturnFailure final : public engine::bt::Action {
public:
    engine::bt::TaskStatus OnUpdate() override { return engine::bt::TaskStatus::Failure; }
};

// Flees while its child fails, and stops fleeing while the child succeeds or runs.
class ToggleEscape final : public OpponentDecorator {
public:
    static void Describe(engine::TypeBuilder<ToggleEscape>& type);

    engine::bt::TaskStatus executionStatus = engine::bt::TaskStatus::Inactive;

    bool CanExecute() const override;
    void OnChildExecuted(engine::bt::TaskStatus status) override { executionStatus = status; }
    engine::bt::TaskStatus Decorate(engine::bt::TaskStatus status) override;
    void OnEnd() override { executionStatus = engine::bt::TaskStatus::Inactive; }
};

// Succeeds whatever its child gives while Ignore is set; passes the child's status on otherwise.
class IgnoreNode final : public engine::bt::Decorator {
public:
    static void Describe(engine::TypeBuilder<IgnoreNode>& type);

    engine::bt::SharedField<engine::bt::SharedBool> Ignore{this};
    engine::bt::TaskStatus executionStatus = engine::bt::TaskStatus::Inactive;

    bool CanExecute() const override;
    void OnChildExecuted(engine::bt::TaskStatus status) override;
    engine::bt::TaskStatus Decorate(engine::bt::TaskStatus status) override;
    void OnEnd() override { executionStatus = engine::bt::TaskStatus::Inactive; }
};
