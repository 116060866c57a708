/*
 * Drives enemies that release others in bursts. Each frame Action checks range, cooldown and the
 * live limit, then starts SpawnRoutine, which shakes the chassis, releases enemies from the side
 * points and lists them until they die. FinishBurst closes a completed burst and sets the
 * cooldown, while EndAction cuts one short. The mini boss replaces the routine with a burst of one
 * drawn entry and stays invincible while any of its releases lives. `attacking`, `shake` and
 * `actionRoutine` are shared by the routine and the frame code.
 */
#include "enemies/spawning/SpawningEnemyClass.h"

#include <cstddef>

#include "enemies/spawning/ExtraSpawns.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IGameStatics.h"

void SpawningEnemyClass::CustomAwake() {
    MovingEnemyClass::CustomAwake();
    // The kinds are pooled on waking only if FillData has already set EnemyData by then.
    if (IGameManager::Instance() != nullptr && EnemyData != nullptr && EnemyData->spawnFormation) {
        ExtraSpawns::PoolFormation(*EnemyData->spawnFormation);
    }
}

void SpawningEnemyClass::FillData(const NormalEnemyScriptable& enemyData) {
    MovingEnemyClass::FillData(enemyData);
    EnemyData = AssetOfKind<SpawningEnemyScriptable>(enemyData);
}

void SpawningEnemyClass::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                    int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    MovingEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    if (chassisTransform) {
        // EndTremble is given this local position to end the shake with, so the chassis must be at
        // rest when this runs; a shaken offset would become the new rest position.
        defaultChassisPosition = chassisTransform->LocalPosition();
    }
}

void SpawningEnemyClass::FrameStep() {
    if (!AttackingFrameStep()) {
        return;
    }
    if (EnemyData != nullptr) {
        // Called every frame with the flag, so the routine starts the shake just by setting
        // `shake`.
        Tremble(shake, chassisTransform, EnemyData->shakeSpeed, EnemyData->shakeAmount);
    }
    Action();
}

bool SpawningEnemyClass::Action() {
    MovementAI* ai = AIBehaviour.Get();
    // The live limit is checked here, before a burst, and not during it: with 4 alive, a limit of
    // 5 and a formation of 3, the burst still releases all three and can leave 7 alive.
    if (EnemyData == nullptr || !EnemyData->spawnFormation || ai == nullptr ||
        !(ai->inVicinity || ai->localInVicinity) || !AttackCheck() ||
        static_cast<int>(SpawnedEnemies.size()) >= EnemyData->EnemySpawnLimit) {
        return true;
    }
    // Once the user's car has been in range, the bursts follow the cooldown wherever it goes.
    ai->localInVicinity = true;
    attacking = true;
    if (actionRoutine.Running()) {
        engine::Log::Error("action coroutine was called but its still running", this);
    } else {
        actionRoutine = StartSequence(SpawnRoutine(*EnemyData->spawnFormation));
    }
    return true;
}

engine::Sequence SpawningEnemyClass::SpawnRoutine(const EnemyFormations& requestedEnemies) {
    ControlSpawnAnimation(true);
    shake = true;
    co_await engine::WaitSeconds(kShakeSeconds);
    // The shake ends before the first release, so the chassis is still while enemies come out.
    EndTremble(shake, chassisTransform, defaultChassisPosition);
    for (std::size_t i = 0; i < requestedEnemies.enemyScriptables.size(); ++i) {
        for (int j = 0; j < requestedEnemies.enemyNumbers[i]; ++j) {
            // One side is drawn for every release, even when the spawner then gives no enemy, so
            // the number of draws follows from the formation alone.
            const int side = IGameStatics::GameplayRandom().Next(0, 2);
            if (BaseEnemyClass* enemy =
                    ExtraSpawns::Release(*requestedEnemies.enemyScriptables[i], SidePosition(side))) {
                AddToList(enemy);
            }
            // The wait also follows the last release. Numbers of 2 and 1 with a frequency of 0.5
            // release at 0, 0.5 and 1 second after the shake, and the burst finishes at 1.5.
            co_await engine::WaitSeconds(EnemyData->spawnFrequency);
        }
    }
    FinishBurst();
}

// Called as the last step of a routine, so the handle is dropped without stopping anything.
// EnemyData is read untested because Action starts a routine only when it is set.
void SpawningEnemyClass::FinishBurst() {
    ControlSpawnAnimation(false);
    attacking = false;
    actionRoutine.Reset();
    ActionCoolDownTimer = engine::Time::GameTime() + EnemyData->spawnCoolDown;
}

// Can be called with or without a burst running, and at any point of one. It leaves the cooldown
// as it was, so a caller that wants a pause has to set it, and enemies already released stay
// listed.
void SpawningEnemyClass::EndAction() {
    attacking = false;
    EndTremble(shake, chassisTransform, defaultChassisPosition);
    ControlSpawnAnimation(false);
    if (actionRoutine.Running()) {
        StopSequence(actionRoutine);
    }
    actionRoutine.Reset();
}

void SpawningEnemyClass::ControlSpawnAnimation(bool val) {
    // The animation is optional. The name has to match the animator's own parameter.
    if (engine::Animator* animator = spawnAnimation.Get()) {
        animator->SetBool("Spawning", val);
    }
}

engine::Vec3 SpawningEnemyClass::SidePosition(int side) const {
    // 1 means left and any other value right; an empty point falls back to the enemy's own
    // position.
    const engine::Ref<engine::SceneObject>& point = side == 1 ? leftSpawn : rightSpawn;
    return point ? point->Position() : Owner().Position();
}

void SpawningEnemyClass::AddToList(NewCarClass* enemy) {
    SpawnedEnemies.emplace_back(enemy);
    // RemoveFromList is virtual, so the mini boss's version runs through this same subscription.
    enemy->callOnDeathEarlyWithEnemyClass.Add(this, &SpawningEnemyClass::RemoveFromList);
}

void SpawningEnemyClass::RemoveFromList(NewCarClass* enemy) {
    ExtraSpawns::Forget(SpawnedEnemies, enemy);
    enemy->callOnDeathEarlyWithEnemyClass.Remove(this, &SpawningEnemyClass::RemoveFromList);
}

void SpawningEnemyMiniBoss::Initialize(CarStatsScriptable* carData, int carLevel,
                                       WeaponScriptable* weaponData, int weaponLevel,
                                       ArmorScriptable* armorData, int armorLevel) {
    SpawningEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    // A removal still pending from an earlier life is cancelled and then done at once, so it
    // cannot strike in the middle of the new life and end a later invincibility early.
    CancelInvoke("RemoveInvincibility");
    RemoveInvincibility();
}

engine::Sequence SpawningEnemyMiniBoss::SpawnRoutine(const EnemyFormations& requestedEnemies) {
    ControlSpawnAnimation(true);
    shake = true;
    co_await engine::WaitSeconds(kShakeSeconds);
    EndTremble(shake, chassisTransform, defaultChassisPosition);
    const int entries = static_cast<int>(requestedEnemies.enemyScriptables.size());
    // One entry is drawn for the whole burst, instead of going through the formation. The draw is
    // used as an index, so the formation must hold at least one entry.
    int entry = engine::Random::Range(0, entries);
    // One healer of its own at a time: a healer drawn while one lives is drawn again next frame.
    while (requestedEnemies.enemyScriptables[static_cast<std::size_t>(entry)]->enemyType ==
               EnemyType::HealingEnemy &&
           SpawnedHealer) {
        // Waiting a frame between draws lets the game go on. If every entry is a healer, this
        // lasts until the living one dies or the action is ended, with `attacking` held all the
        // while.
        co_await engine::NextFrame();
        entry = engine::Random::Range(0, entries);
    }
    const NormalEnemyScriptable& kind = *requestedEnemies.enemyScriptables[static_cast<std::size_t>(entry)];
    if (kind.enemyType == EnemyType::HealingEnemy) {
        if (BaseEnemyClass* healer = ReleaseOne(kind)) {
            // Set only once a healer really came out, because its death is what clears the flag. A
            // healer entry releases one, whatever its number in the formation says.
            SpawnedHealer = true;
            healer->callOnDeathEarlyWithEnemyClass.Add(this, &SpawningEnemyMiniBoss::HealerDied);
            AddToList(healer);
        }
        co_await engine::WaitSeconds(EnemyData->spawnFrequency);
    } else {
        for (int j = 0; j < requestedEnemies.enemyNumbers[static_cast<std::size_t>(entry)]; ++j) {
            if (BaseEnemyClass* enemy = ReleaseOne(kind)) {
                AddToList(enemy);
            }
            co_await engine::WaitSeconds(EnemyData->spawnFrequency);
        }
    }
    FinishBurst();
}

BaseEnemyClass* SpawningEnemyMiniBoss::ReleaseOne(const NormalEnemyScriptable& kind) {
    return ExtraSpawns::Release(kind, SidePosition(engine::Random::Range(0, 2)));
}

void SpawningEnemyMiniBoss::AddToList(NewCarClass* enemy) {
    // Each release turns the invincibility on again; it is lifted in RemoveFromList when the last
    // listed enemy dies.
    SetEffectActive(&PlayerEffects::InvincibilityEffect, true);
    MakeInvincible(0.0f);
    SpawningEnemyClass::AddToList(enemy);
}

void SpawningEnemyMiniBoss::RemoveFromList(NewCarClass* enemy) {
    ExtraSpawns::Forget(SpawnedEnemies, enemy);
    // With two alive, the first death changes nothing and the second lifts the invincibility. If
    // the list empties between two releases, EndAction also stops the rest of that burst.
    if (SpawnedEnemies.empty()) {
        EndAction();
        SetEffectActive(&PlayerEffects::InvincibilityEffect, false);
        RemoveInvincibility();
        // Set here because EndAction leaves the cooldown alone.
        ActionCoolDownTimer =
            engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->spawnCoolDown : 0.0f);
        const engine::SceneObject* root = Owner().Parent();
        // If the boss is already dead but its death routine is not running, losing its last
        // release starts the delayed death. The test of the parent skips this once that object is
        // switched off or absent.
        if (Dead() && !dieRoutine.Running() && root != nullptr && root->ActiveSelf()) {
            DelayedDie();
        }
    }
    // Names the base class's member, because that is the one the base AddToList subscribed; the
    // two have to match for the removal to find it.
    enemy->callOnDeathEarlyWithEnemyClass.Remove(this, &SpawningEnemyClass::RemoveFromList);
}

void SpawningEnemyMiniBoss::HealerDied(NewCarClass* enemy) {
    // Lets SpawnRoutine accept a healer again, including one that is waiting in its redraw loop.
    SpawnedHealer = false;
    enemy->callOnDeathEarlyWithEnemyClass.Remove(this, &SpawningEnemyMiniBoss::HealerDied);
}

std::vector<std::string> SpawningEnemyScriptable::FormationHoldsEnemies() const {
    // An empty formation would leave the mini boss nothing to draw from. A missing one is not
    // reported here, since the field itself is marked as required.
    if (spawnFormation && spawnFormation->enemyScriptables.empty()) {
        return {"its spawnFormation " + spawnFormation->AssetId() + " holds no enemies"};
    }
    return {};
}

void SpawningEnemyScriptable::Describe(engine::TypeBuilder<SpawningEnemyScriptable>& type) {
    type.Base<NormalEnemyScriptable>()
        .Field("spawnFormation", &SpawningEnemyScriptable::spawnFormation, engine::Required)
        .Field("spawnCoolDown", &SpawningEnemyScriptable::spawnCoolDown)
        .Field("spawnFrequency", &SpawningEnemyScriptable::spawnFrequency)
        .Field("shakeSpeed", &SpawningEnemyScriptable::shakeSpeed)
        .Field("shakeAmount", &SpawningEnemyScriptable::shakeAmount)
        .Field("EnemySpawnLimit", &SpawningEnemyScriptable::EnemySpawnLimit)
        .Check(&SpawningEnemyScriptable::FormationHoldsEnemies);
}

void SpawningEnemyClass::Describe(engine::TypeBuilder<SpawningEnemyClass>& type) {
    type.Base<MovingEnemyClass>()
        .Field("chassisTransform", &SpawningEnemyClass::chassisTransform, engine::Required)
        .Field("leftSpawn", &SpawningEnemyClass::leftSpawn, engine::Required)
        .Field("rightSpawn", &SpawningEnemyClass::rightSpawn, engine::Required)
        .Field("spawnAnimation", &SpawningEnemyClass::spawnAnimation);
}

void SpawningEnemyMiniBoss::Describe(engine::TypeBuilder<SpawningEnemyMiniBoss>& type) {
    type.Base<SpawningEnemyClass>();
}
