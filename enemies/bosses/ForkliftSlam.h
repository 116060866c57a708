#pragma once
// What both slamming forklifts share: the attack that follows the forklift's animator through its
// wind-up (stretched to last the wind-up time), a short approach and the slam animation, whose
// events land the hits; and the hit itself, an effect at the slam point and damage to every car of
// the forklift's target layer within reach.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

class BaseEnemyClass;

namespace ForkliftSlam {

// Seconds the forklift waits to come near its target between the wind-up and the slam.
inline constexpr float kApproachSeconds = 2.0f;
// The slam effect sits this far above the slam point.
inline constexpr float kEffectLift = 0.1f;

// The layer-0 states an attack waits for and the bool that starts the slam.
struct States {
    const char* windUp;
    const char* slam;
    const char* slamFlag;
};

// The attack up to the end of the slam animation; the caller ends it.
engine::Sequence Moves(BaseEnemyClass& forklift, engine::Animator& animator, States states,
                       float anticipation);
// The effect of `effectId` at `point`, scaled by `scale`, and -`damage` to each car within `radius`
// of the point, once for every collider it has there.
void Hit(BaseEnemyClass& forklift, const std::string& effectId, const engine::SceneObject& point, float scale,
         float radius, float damage);
// The animator and the charging-up effect back as the forklift drives.
void Settle(BaseEnemyClass& forklift, engine::Animator* animator, const char* slamFlag);

}  // namespace ForkliftSlam
