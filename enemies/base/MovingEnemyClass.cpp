/*
 * Holds a driving enemy still until its ready delay has passed, by keeping its navigation agent
 * switched off and making MoveCheck report true meanwhile. The agent is reached through the
 * driving AI that GetAIComp stores.
 */
#include "enemies/base/MovingEnemyClass.h"

#include "enemies/ai/NavigatorChild.h"
#include "engine/content/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"

engine::NavMeshAgent* MovingEnemyClass::Agent() const {
    const MovementAI* ai = AIBehaviour.Get();
    const NavigatorChild* navigator = ai != nullptr ? ai->navigatingStuff.Get() : nullptr;
    return navigator != nullptr ? navigator->meshAgent.Get() : nullptr;
}

bool MovingEnemyClass::MoveCheck() {
    const engine::NavMeshAgent* agent = Agent();
    return BaseEnemyClass::MoveCheck() || agent == nullptr || !agent->Enabled();
}

void MovingEnemyClass::GetAIComp() {
    BaseEnemyClass::GetAIComp();
    AIBehaviour = GetComponent<MovementAI>();
}

engine::Sequence MovingEnemyClass::ReadyRoutine() {
    // A found agent proves that the AI and its navigator exist, so the dereference below needs no
    // check; without one the delay still runs.
    const engine::Ref<engine::NavMeshAgent> agent = Agent();
    if (agent) {
        const NavigatorChild& navigator = *AIBehaviour->navigatingStuff;
        agent->SetEnabled(false);
        navigator.Owner().SetLocalPosition(navigator.defPosition);
    }
    co_await engine::WaitSeconds(EnemyData != nullptr ? EnemyData->readyDelay : 0.0f);
    if (agent) {
        agent->SetEnabled(true);
    }
    BecomeReady();
}

void MovingEnemyClass::Describe(engine::TypeBuilder<MovingEnemyClass>& type) {
    type.Base<BaseEnemyClass>();
}
