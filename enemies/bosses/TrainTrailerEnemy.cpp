/*
 * Carries hits on a trailer over to the head, and holds the attack steps that the kinds of trailer
 * share. A hit passes through ChangeHealth, which flashes and shakes the trailer and then hands
 * the change to the head behind TrailerOwner. TriggerPhase cuts the running attack and shields the
 * trailer for a moment. A kind asks AttackGateOpen each frame and, on true, passes its attack
 * sequence to BeginAttack, whose handle in actionRoutine keeps the gate shut while it runs.
 */
#include "enemies/bosses/TrainTrailerEnemy.h"

#include <algorithm>
#include <utility>

#include "combat/scene/AudioManager.h"
#include "enemies/ai/BaseEnemyAI.h"
#include "enemies/bosses/TrainHeadScript.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

void TrainTrailerEnemy::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                   int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    BaseEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    CurrentPhase = 0;
}

float TrainTrailerEnemy::PhaseInvincibility(float coolDown) {
    // A third of the cooldown, capped: 0.9 seconds gives 0.3, while 3 seconds would give 1 and is
    // cut to 0.5. A cooldown of zero or less gives 0.
    return std::clamp(coolDown / 3.0f, 0.0f, kLongestPhaseInvincibility);
}

void TrainTrailerEnemy::TriggerPhase() {
    ++CurrentPhase;
    EndAction();
    // An invincibility of no length has no timer and would last for good: the head would never hear
    // of the trailer's hits again.
    if (const float seconds = PhaseInvincibility(CurrentActionCoolDown); seconds > 0.0f) {
        MakeInvincible(seconds);
    }
}

float TrainTrailerEnemy::ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter,
                                      bool playerCar) {
    if (Dead() || Health() <= 0.0f) {
        const engine::SceneObject* root = Owner().Parent();
        // A trailer already out of health takes nothing more. The call only makes sure its death
        // is under way, and the check on dieRoutine keeps a second hit from starting that death
        // again.
        if (Owner().ActiveSelf() && (root == nullptr || root->ActiveSelf()) && !dieRoutine.Running()) {
            SetDead(true);
            DelayedDie();
        }
        return 0.0f;
    }
    changeValue = std::clamp(changeValue, -BaseMaxHealth, BaseMaxHealth);
    FlashFromDamage();
    if (changeValue < 0.0f) {
        // Returning here keeps the hit from the head as well, so a shielded trailer shields the
        // train's health. The flash above has already played.
        if (invincible) {
            return 0.0f;
        }
        ShakeBody();
    }
    NewCarClass::ChangeHealth(changeValue, type, hitter, playerCar);
    TrainHeadScript* head = TrailerOwner.Get();
    if (changeValue < 0.0f && type != DamageType::Death) {
        if (head != nullptr) {
            // The head receives the clamped change, so one hit passes on at most this trailer's
            // BaseMaxHealth.
            head->ChangeHealth(changeValue, type, hitter, playerCar);
        }
    } else {
        SetHealth(std::clamp(Health() + changeValue, 0.0f, BaseMaxHealth));
    }
    callOnHitWithRemainingHealth.Raise(Health() / BaseMaxHealth);
    if (Health() <= kDeathHealth) {
        SetDead(true);
        DelayedDie();
    }
    return changeValue;
}

void TrainTrailerEnemy::SpecialAttackDamageReducer(float /*changeValue*/, DamageType type,
                                                   NewCarClass* hitter) {
    const TrainHeadScript* head = TrailerOwner.Get();
    if (head != nullptr) {
        // With a head of 1000 maximum health this asks for -250, whatever changeValue was. It goes
        // through ChangeHealth, so the invincibility and the clamp there apply to it too.
        ChangeHealth(-kSpecialShareOfHead * head->BaseMaxHealth, type, hitter, false);
    }
}

void TrainTrailerEnemy::KillCharacter() {
    ChangeHealth(-BaseMaxHealth, DamageType::Death, this, false);
}

bool TrainTrailerEnemy::AttackGateOpen() {
    BaseEnemyClass::FrameStep();
    if (engine::Time::GameTime() < ActionCoolDownTimer || actionRoutine.Running()) {
        return false;
    }
    BaseEnemyAI* ai = AIBehaviour.Get();
    if (ai == nullptr || !(ai->inVicinity || ai->localInVicinity)) {
        return false;
    }
    ai->localInVicinity = true;
    return true;
}

void TrainTrailerEnemy::BeginAttack(engine::Sequence attack) {
    if (TrainHeadScript* head = TrailerOwner.Get()) {
        head->TriggerHorn();
    }
    actionRoutine = StartSequence(std::move(attack));
}

void TrainTrailerEnemy::StartWindUpSound() {
    // The old loop is stopped before windUpSound is overwritten, since that reference is what
    // EndWindUpSound stops the sound by.
    Hazards::StopLoop(windUpSound);
    if (AudioObjectScript* sound = Hazards::MatchSound()) {
        sound->PlayLoopingAudioTargeted(AudioType::TrainAnticipation, Owner());
        windUpSound = sound;
    }
}

void TrainTrailerEnemy::EndWindUpSound() {
    Hazards::StopLoop(windUpSound);
}

bool TrainTrailerEnemy::ObstacleWithin(const engine::Vec3& position, const engine::Vec3& direction,
                                       float reach, engine::LayerMask mask) {
    return engine::PhysicsWorld::Get().Raycast(position, direction, reach, mask).has_value();
}

void TrainTrailerEnemy::SetAnimatorBool(const engine::Ref<engine::Animator>& animator, const char* name,
                                        bool value) {
    if (engine::Animator* live = animator.Get()) {
        live->SetBool(name, value);
    }
}

void TrainTrailerEnemy::Describe(engine::TypeBuilder<TrainTrailerEnemy>& type) {
    type.Base<BaseEnemyClass>().Field("CurrentActionCoolDown", &TrainTrailerEnemy::CurrentActionCoolDown);
}
