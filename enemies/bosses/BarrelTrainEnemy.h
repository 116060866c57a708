#pragma once
// The train's barrel trailer: each attack opens the next of its three door pairs and throws a barrel
// out of each open door of that pair, one to either side; the third attack's end closes all doors.
// Plain barrels in its first phase, fire barrels in the second; later phases open doors but throw
// nothing.

#include <vector>

#include "enemies/bosses/TrainTrailerEnemy.h"
#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class BarrelTrainBossScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<BarrelTrainBossScriptable>& type);

    float PhaseOneAnticipation = 0.0f;
    float PhaseOneCoolDown = 0.0f;
    engine::Prefab PhaseOneBarrelPooler;  // carries the plain-barrel pool, made once for a scene
    float PhaseOneExplosionRadius = 0.0f;
    float FireBarrelDamageModifier = 0.0f;
    float PhaseTwoAnticipation = 0.0f;
    float PhaseTwoCoolDown = 0.0f;
    engine::Prefab PhaseTwoBarrelPooler;  // carries the fire-barrel pool, made once for a scene
    float PhaseTwoExplosionRadius = 0.0f;
};

class BarrelTrainEnemy : public TrainTrailerEnemy {
public:
    static void Describe(engine::TypeBuilder<BarrelTrainEnemy>& type);

    // How far ahead of a door an obstacle stops its throw, world units.
    static constexpr float kBlockedReach = 6.0f;
    static constexpr float kArcHeight = 3.0f;
    static constexpr int kDoorPairs = 3;
    // The door animation's length at playback speed 1, seconds.
    static constexpr float kDoorAnimationSeconds = 1.5f;

    using Markers = std::vector<engine::Ref<engine::SceneObject>>;

    const BarrelTrainBossScriptable* EnemyData = nullptr;
    engine::LayerMask ObstacleLayer = 0;  // what stops a throw
    // Bools "OpenFirst", "OpenSecond" and "OpenThird".
    engine::Ref<engine::Animator> BarrelTrainAnimator;
    // Six each: entries 0 and 1 are the first door pair, 2 and 3 the second, 4 and 5 the third.
    Markers BarrelLandingPositions;
    Markers BarrelThrowingPositions;
    int CurrentOpenDoors = 0;          // door pairs the current cycle has opened
    Markers CurrentThrowingPositions;  // the pair the attack under way opened
    Markers CurrentLandingPositions;

    void CustomAwake() override;
    // The trailer base's, then the first phase's timings, the doors closed and a full cooldown.
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    bool Action() override;
    // Cuts an attack under way; the door it opened stays open and counts.
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;
    void TriggerPhase() override;

    engine::Sequence ThrowBarrelRoutine();
    void OpenDoors();
    // After the third pair, every door closes and the cycle starts again.
    void CheckDoors();
    void ThrowBarrel(const engine::Vec3& throwPosition, const engine::Vec3& landPosition);
    bool CheckforObstacle(const engine::Vec3& position, const engine::Vec3& direction) const;

private:
    void CloseDoorAnimation();
};
