#pragma once
// The base of every enemy that drives: an enemy whose driving AI (MovementAI) steers it toward its
// target, and which holds still while its navigation agent is switched off, as it is until the enemy
// is ready.

#include "enemies/ai/MovementAI.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"

class MovingEnemyClass : public BaseEnemyClass {
public:
    static void Describe(engine::TypeBuilder<MovingEnemyClass>& type);

    // The driving AI; the same component as the base's AIBehaviour once GetAIComp has run.
    engine::Ref<MovementAI> AIBehaviour;

    // Also true while the navigation agent is switched off.
    bool MoveCheck() override;
    void GetAIComp() override;
    // The base's ready sequence, with the navigation agent switched off until it ends.
    engine::Sequence ReadyRoutine() override;

private:
    engine::NavMeshAgent* Agent() const;
};
