/*
 * Plays out a forklift's slam for the enemy passed in: Moves takes the animator through wind-up,
 * approach and slam, Hit deals one blow, and Settle restores the animator and the charging effect.
 * Moves calls neither of the others, so its caller has to arrange the blows and the tidying up.
 */
#include "enemies/bosses/ForkliftSlam.h"

#include "combat/cars/PlayerEffects.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "enemies/ai/BaseEnemyAI.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace ForkliftSlam {
namespace {

void ChargeUp(BaseEnemyClass& forklift, bool on) {
    ::PlayerEffects* effects = forklift.PlayerEffects.Get();
    if (engine::SceneObject* effect = effects != nullptr ? effects->ChargingUpEffect.Get() : nullptr) {
        effect->SetActive(on);
    }
}

}  // namespace

engine::Sequence Moves(BaseEnemyClass& forklift, engine::Animator& animator, States states,
                       float anticipation) {
    ChargeUp(forklift, true);
    animator.SetBool("ChargingAttack", true);
    co_await engine::WaitUntil([&animator, states] { return animator.IsInState(states.windUp); });
    // An anticipation of 2 gives speed 0.5, which stretches a one-second clip to fill the wait.
    animator.SetFloat("AnimationSpeed", 1.0f / anticipation);
    co_await engine::WaitSeconds(anticipation);
    animator.SetFloat("AnimationSpeed", 1.0f);
    animator.SetBool("ChargingAttack", false);
    // The forklift has this long to get near its target; once it runs out, it slams anyway.
    float approach = kApproachSeconds;
    co_await engine::WaitUntil([&forklift, &approach] {
        const BaseEnemyAI* ai = forklift.AIBehaviour.Get();
        approach -= engine::Time::DeltaTime();
        return (ai != nullptr && ai->inVicinity) || approach <= 0.0f;
    });
    animator.SetBool(states.slamFlag, true);
    // Entry has to be awaited first, or the wait for the slam's end could finish at once, before
    // the state had begun.
    co_await engine::WaitUntil([&animator, states] { return animator.IsInState(states.slam); });
    ChargeUp(forklift, false);
    co_await engine::WaitWhile([&animator, states] { return animator.IsInState(states.slam); });
}

// Scale sizes only the effect and radius only the damage. Without an effect or an audio manager
// the damage is still dealt.
void Hit(BaseEnemyClass& forklift, const std::string& effectId, const engine::SceneObject& point, float scale,
         float radius, float damage) {
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    if (VFXScript* effect = pools != nullptr ? pools->RequestVFX(effectId) : nullptr) {
        effect->Owner().SetPosition(point.Position() + kEffectLift * engine::axis::Up);
        effect->Owner().SetLocalScale(engine::Vec3{scale});
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayInGameSFXOneShot(AudioType::SlammingAttack, forklift.vehicleAudio.Get());
    }
    for (engine::Collider* collider :
         engine::PhysicsWorld::Get().OverlapSphere(point.Position(), radius, forklift.TargetLayer)) {
        if (NewCarClass* car = collider->Owner().GetComponent<NewCarClass>()) {
            // Damage goes in as a negative change of health.
            car->ChangeHealth(-damage, DamageType::explosions, &forklift, false);
        }
    }
}

// Sets fixed resting values, so it can be called at any point of a slam, or twice; without an
// animator the effect is still switched off.
void Settle(BaseEnemyClass& forklift, engine::Animator* animator, const char* slamFlag) {
    if (animator != nullptr) {
        animator->SetBool("ChargingAttack", false);
        animator->SetBool(slamFlag, false);
        animator->SetFloat("AnimationSpeed", 1.0f);
    }
    ChargeUp(forklift, false);
}

}  // namespace ForkliftSlam
