/*
 * Runs a walking enemy that alternates between driving and a standing wind-up. FrameStep starts
 * the wind-up and Anticipation ends it after a wait; actionRoutine is the lock between them, so a
 * second wind-up cannot start while one runs. The flashing flag, shared by both, makes FrameStep
 * step the colours.
 */
#include "enemies/mines/SpiderMineEnemy.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

void SpiderMineEnemy::CustomAwake() {
    MovingEnemyClass::CustomAwake();
    if (engine::SceneObject* area = AreaOfEffect.Get()) {
        area->SetLocalScale(engine::Vec3{AreaRadius});
    }
}

void SpiderMineEnemy::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                 int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    MovingEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    // A wind-up switches the area on, so an enemy that is initialised again must start with it
    // hidden.
    if (engine::SceneObject* area = AreaOfEffect.Get()) {
        area->SetActive(false);
    }
    StartSequence(ResetLegs());
}

// Takes the leg solvers through one frame switched off, so each spawn disables and enables them
// anew.
engine::Sequence SpiderMineEnemy::ResetLegs() {
    SwitchLegs(false);
    co_await engine::NextFrame();
    SwitchLegs(true);
}

void SpiderMineEnemy::SwitchLegs(bool on) {
    for (const engine::Ref<engine::LimbChain>& leg : IKList) {
        if (engine::LimbChain* live = leg.Get()) {
            live->SetEnabled(on);
        }
    }
}

void SpiderMineEnemy::FrameStep() {
    if (MoveCheck()) {
        return;
    }
    MovingEnemyClass::FrameStep();
    const MovementAI* ai = MovingEnemyClass::AIBehaviour.Get();
    // A dying spider may not attack, so that it never turns itself invincible and stays on the field.
    if (!actionRoutine.Running() && ai != nullptr && ai->closestVicinity && AttackCheck()) {
        // Invincibility, the driving stop and the flashing set here are all undone at the end of
        // Anticipation.
        MakeInvincible(0.0f);
        canDrive = false;
        flashing = true;
        if (engine::SceneObject* area = AreaOfEffect.Get()) {
            area->SetActive(true);
        }
        actionRoutine = StartSequence(Anticipation());
    }
    if (flashing) {
        Flash();
    }
}

// currentColor starts false, so the very first step restores the defaults and the second turns
// black. With a cooldown of 0.5, a step at 10.0 allows the next one after 10.5.
void SpiderMineEnemy::Flash() {
    if (engine::Time::GameTime() <= flashingTimer) {
        return;
    }
    flashingTimer = engine::Time::GameTime() + flashingCooldown;
    const bool showedDefaults = currentColor;
    currentColor = !currentColor;
    if (showedDefaults) {
        SetFlashingColor({0.0f, 0.0f, 0.0f, 1.0f});
    } else {
        RestoreFlashingColors();
    }
}

engine::Sequence SpiderMineEnemy::Anticipation() {
    co_await engine::WaitSeconds(EnemyData != nullptr ? EnemyData->attackAnticipation : 0.0f);
    // Frees the lock for the next wind-up. No wait follows, so the lines below finish before
    // FrameStep runs again.
    actionRoutine.Reset();
    flashing = false;
    RemoveInvincibility();
    canDrive = true;
}

void SpiderMineEnemy::Describe(engine::TypeBuilder<SpiderMineEnemy>& type) {
    type.Base<MovingEnemyClass>()
        .Field("IKList", &SpiderMineEnemy::IKList)
        .Field("AreaOfEffect", &SpiderMineEnemy::AreaOfEffect)
        .Field("AreaRadius", &SpiderMineEnemy::AreaRadius)
        .Field("flashingCooldown", &SpiderMineEnemy::flashingCooldown);
}
