#pragma once
// The train boss: a head that drives a fixed path of the map and the chain of trailers it spawns
// behind itself. The head holds the train's one health: the trailers pass their hits on to it, and
// each time its health falls through the next of evenly spaced thresholds the rearmost trailer dies
// and the others move to their next attack phase. With no trailer left, the next hit kills it; its
// death takes every trailer it still has with it.

#include <string>
#include <vector>

#include "enemies/base/BaseEnemyClass.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"
#include "interfaces/modes/StageScriptable.h"

class FixedPathMovement;
class TrainTrailerEnemy;

class TrainBossEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<TrainBossEnemyScriptable>& type);

    // The trailers, front first; its number of kinds sets the spacing of the thresholds.
    engine::AssetRef<EnemyFormations> TrainSpawnList;

    std::vector<const EnemyFormations*> SpawnFormations() const override { return {TrainSpawnList.Get()}; }

private:
    // A train of no trailers has no thresholds to space.
    std::vector<std::string> SpawnListHoldsTrailers() const;
};

class TrainHeadScript : public BaseEnemyClass {
public:
    static void Describe(engine::TypeBuilder<TrainHeadScript>& type);

    // Health the last threshold of the kinds leaves the head with.
    static constexpr float kLastThresholdHealth = 10.0f;
    // Seconds between two trailers of the spawn.
    static constexpr float kSpawnGap = 0.1f;
    // Seconds of the head's invincibility after a phase step.
    static constexpr float kPhaseInvincibility = 0.2f;
    // Draws of 0..99 at or below which an attack sounds the horn.
    static constexpr int kHornChance = 2;

    std::vector<engine::Ref<TrainTrailerEnemy>> Children;  // the live trailers, front first
    const TrainBossEnemyScriptable* EnemyData = nullptr;
    float NextThreshold = 0.0f;   // health at or below which the next phase step comes
    float DamagePerPhase = 0.0f;  // health between two thresholds
    engine::SequenceHandle spawnRoutine;

    void CustomAwake() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;
    // The base's, then the thresholds, and a new chain of trailers at the next frame.
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    // With no trailer left, damage becomes the killing change.
    float ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter, bool playerCar) override;

    engine::Sequence SpawnRoutine();
    void TriggerTrainPhase();
    void TriggerNextPhase();
    void TriggerHorn();

private:
    FixedPathMovement* PathFollower() const;
    // Empties the chain; at a new spawn the last life's trailers are no longer the head's.
    void ForgetTrailers();
};
