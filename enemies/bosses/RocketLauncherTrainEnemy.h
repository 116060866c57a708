#pragma once
// The train's rocket trailer: after a wind-up it launches its salvo of rocket enemies one after
// another, the rocket model sliding back on its rail before each leaves, and it takes every rocket
// still flying with it when it dies. Phases change nothing of its attack.

#include <vector>

#include "enemies/bosses/TrainTrailerEnemy.h"
#include "engine/anim/Animator.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"
#include "interfaces/modes/StageScriptable.h"

class RocketLauncherTrainBossEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<RocketLauncherTrainBossEnemyScriptable>& type);

    float CoolDown = 0.0f;     // seconds after a salvo, and before the first
    float RocketDelay = 0.0f;  // seconds before each rocket leaves
    // One rocket per entry of its kinds, in order; its counts are not read.
    engine::AssetRef<EnemyFormations> rocketFormations;

    std::vector<const EnemyFormations*> SpawnFormations() const override { return {rocketFormations.Get()}; }
};

class RocketLauncherTrainEnemy : public TrainTrailerEnemy {
public:
    static void Describe(engine::TypeBuilder<RocketLauncherTrainEnemy>& type);

    // How fast the rocket model slides back before a launch, world units a second.
    static constexpr float kRecoilSpeed = 3.0f;

    const RocketLauncherTrainBossEnemyScriptable* EnemyData = nullptr;
    engine::Ref<engine::SceneObject> RocketSpawnPosition;  // where rockets appear, facing its forward
    // Float "AnimationSpeed", bool "Shooting".
    engine::Ref<engine::Animator> RocketLauncherTrainAnimator;
    engine::Ref<engine::SceneObject> RocketModel;  // the rocket on the rail
    engine::Vec3 RocketModelDefaultPosition{0.0f};
    std::vector<engine::Ref<NewCarClass>> SpawnedRockets;  // its rockets still alive
    engine::Ref<engine::SceneObject> ChargingEffect;       // shown during the wind-up

    void CustomAwake() override;
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    bool Action() override;
    // Cuts a salvo under way and waits CurrentActionCoolDown before the next.
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;
    // The base's, then every rocket it launched that still flies dies with it.
    void DisableEnemy() override;

    engine::Sequence ShootRockets();
    void KillAllSpawn();
    void RemoveFromList(NewCarClass* enemy);

private:
    void ResetRocketModel();
    void SetShooting(bool shooting);
};
