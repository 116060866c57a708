/*
 * Heals other kinds of enemy around the healer at the end of a trembling wind-up. FrameStep calls
 * Action, which starts HealRoutine once its range and attack checks pass; the routine waits, calls
 * Heal and sets the next cooldown. EndAction can cut the wind-up before the heal happens. The
 * effect component is driven from two sides: Heal sets its animator bool, and the animation calls
 * back the operations registered by name in Describe.
 */
#include "enemies/healing/HealingEnemyScript.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

void HealingEnemyVFXScript::StopParticles() {
    for (engine::ParticleSystem* particles : {HealingZone.Get(), HealingParticles.Get()}) {
        if (particles != nullptr) {
            particles->Stop(true);
        }
    }
}

void HealingEnemyVFXScript::SetHealing(bool healing) {
    // The bool stays set until EndHealing clears it, which the animation does through its own
    // event.
    if (engine::Animator* animator = HealingAnimator.Get()) {
        animator->SetBool("Heal", healing);
    }
}

void HealingEnemyVFXScript::StartHealing() {
    SetHealing(true);
}

void HealingEnemyVFXScript::EndHealing() {
    SetHealing(false);
}

void HealingEnemyVFXScript::PlayParticles() {
    PlayHealingZone();
    PlayHealingParticles();
}

void HealingEnemyVFXScript::PlayHealingZone() {
    if (HealingZone) {
        HealingZone->Play();
    }
}

void HealingEnemyVFXScript::PlayHealingParticles() {
    if (HealingParticles) {
        HealingParticles->Play();
    }
}

void HealingEnemyScript::FillData(const NormalEnemyScriptable& enemyData) {
    MovingEnemyClass::FillData(enemyData);
    EnemyData = AssetOfKind<HealingEnemyScriptable>(enemyData);
}

void HealingEnemyScript::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                    int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    MovingEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    if (HealingEnemyVFXScript* effect = healingVFX.Get()) {
        // Silences both particle systems at a spawn, so the healer does not start with its effect
        // showing.
        effect->StopParticles();
    }
    if (chassisTransform) {
        defaultChassisPosition = chassisTransform->LocalPosition();
    }
    ActionCoolDownTimer = engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->CoolDown : 0.0f);
}

void HealingEnemyScript::FrameStep() {
    if (!AttackingFrameStep()) {
        return;
    }
    Action();
    if (EnemyData != nullptr) {
        Tremble(shake, chassisTransform, EnemyData->ShakeSpeed, EnemyData->ShakeAmount);
    }
}

bool HealingEnemyScript::Action() {
    MovementAI* ai = AIBehaviour.Get();
    // Either flag is enough: inVicinity tells of the range now, while localInVicinity is the latch
    // set below. EnemyData is checked here because HealRoutine and Heal use it without a check.
    if (EnemyData == nullptr || ai == nullptr || !(ai->inVicinity || ai->localInVicinity) || !AttackCheck()) {
        return true;
    }
    // Once the user's car has been in range, the heals follow the cooldown wherever it goes.
    ai->localInVicinity = true;
    attacking = true;
    if (actionRoutine.Running()) {
        engine::Log::Error("action coroutine was called but its still running", this);
    } else {
        actionRoutine = StartSequence(HealRoutine());
    }
    return true;
}

engine::Sequence HealingEnemyScript::HealRoutine() {
    shake = true;
    co_await engine::WaitSeconds(EnemyData->attackAnticipation);
    EndTremble(shake, chassisTransform, defaultChassisPosition);
    Heal();
    actionRoutine.Reset();
    attacking = false;
    // The cooldown starts after the heal and the wind-up comes on top of it. With a CoolDown of 4
    // and an attackAnticipation of 1, heals are at least 5 seconds apart, and the first comes no
    // sooner than 5 seconds after the spawn.
    ActionCoolDownTimer = engine::Time::GameTime() + EnemyData->CoolDown;
}

void HealingEnemyScript::Heal() {
    if (HealingEnemyVFXScript* effect = healingVFX.Get()) {
        effect->StartHealing();
    }
    // The mask limits the search to the "Enemy" layer, so the user's car is not among the
    // colliders found.
    const engine::LayerMask enemies = engine::Engine::Get().Layers().Mask({"Enemy"});
    for (engine::Collider* found :
         engine::PhysicsWorld::Get().OverlapSphere(Owner().Position(), kHealReach, enemies)) {
        BaseEnemyClass* enemy = found->Owner().GetComponent<BaseEnemyClass>();
        // Comparing enemyType leaves out the healer itself, which its own sphere can find, along
        // with others of its type. An enemy without data has no type to compare and is passed
        // over.
        if (enemy != nullptr && enemy->EnemyData != nullptr &&
            enemy->EnemyData->enemyType != EnemyData->enemyType) {
            // The amount is passed as a positive change; damage goes through the same method as a
            // negative one.
            enemy->ChangeHealth(GetDamage(1.0f), DamageType::Healing, this, false);
        }
    }
}

void HealingEnemyScript::EndAction() {
    // Without this check, a call outside an attack would push the cooldown back for nothing.
    if (attacking) {
        // Stopping the sequence is what cancels the pending heal; clearing the handle alone would
        // not. A wind-up cut this way still costs a full CoolDown.
        StopSequence(actionRoutine);
        actionRoutine.Reset();
        attacking = false;
        EndTremble(shake, chassisTransform, defaultChassisPosition);
        ActionCoolDownTimer = engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->CoolDown : 0.0f);
    }
    MovingEnemyClass::EndAction();
}

void HealingEnemyScriptable::Describe(engine::TypeBuilder<HealingEnemyScriptable>& type) {
    type.Base<NormalEnemyScriptable>()
        .Field("CoolDown", &HealingEnemyScriptable::CoolDown)
        .Field("ShakeSpeed", &HealingEnemyScriptable::ShakeSpeed)
        .Field("ShakeAmount", &HealingEnemyScriptable::ShakeAmount);
}

void HealingEnemyVFXScript::Describe(engine::TypeBuilder<HealingEnemyVFXScript>& type) {
    // The operations are the ones the animation's events reach by name, so renaming one here
    // breaks the clip. StartHealing is not listed, as Heal calls it directly.
    type.Field("HealingAnimator", &HealingEnemyVFXScript::HealingAnimator, engine::Required)
        .Field("HealingZone", &HealingEnemyVFXScript::HealingZone, engine::Required)
        .Field("HealingParticles", &HealingEnemyVFXScript::HealingParticles, engine::Required)
        .Operation("StopParticles", &HealingEnemyVFXScript::StopParticles)
        .Operation("EndHealing", &HealingEnemyVFXScript::EndHealing)
        .Operation("PlayParticles", &HealingEnemyVFXScript::PlayParticles)
        .Operation("PlayHealingZone", &HealingEnemyVFXScript::PlayHealingZone)
        .Operation("PlayHealingParticles", &HealingEnemyVFXScript::PlayHealingParticles)
        .Operation("EmptyFuncForDelay", &HealingEnemyVFXScript::EmptyFuncForDelay);
}

void HealingEnemyScript::Describe(engine::TypeBuilder<HealingEnemyScript>& type) {
    type.Base<MovingEnemyClass>()
        .Field("chassisTransform", &HealingEnemyScript::chassisTransform, engine::Required)
        .Field("healingVFX", &HealingEnemyScript::healingVFX, engine::Required);
}
