#pragma once
// The train's gun trailer: after a charging wind-up its side guns fire volleys to both sides of the
// train. Plain bullets in its first phase, bursting bullets from two guns a side in the second, and
// in the third a spinning bullet that fires bullets of its own, from the side nearer the player only.
// Later phases wind up but fire nothing.

#include <vector>

#include "combat/scene/AudioManager.h"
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

class EnemyExplodeyBulletsPoolManager;
class EnemySpinnyShootyBulletsPoolManager;

class GunTrainBossScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<GunTrainBossScriptable>& type);

    float PhaseOneAnticipation = 0.0f;
    float PhaseOneCoolDown = 0.0f;
    float PhaseOneBulletDelay = 0.0f;
    float PhaseOneBulletCount = 0.0f;
    float PhaseOneDamageModifier = 0.0f;
    float PhaseOneSpeed = 0.0f;
    float PhaseOneLifetime = 0.0f;

    float PhaseTwoAnticipation = 0.0f;
    float PhaseTwoCoolDown = 0.0f;
    float PhaseTwoBulletDelay = 0.0f;
    float PhaseTwoBulletCount = 0.0f;
    float PhaseTwoLargeBulletDamageModifier = 0.0f;
    float PhaseTwoLargeBulletLifetime = 0.0f;
    float PhaseTwoLargeBulletSpeed = 0.0f;
    engine::Prefab PhaseTwoBulletPooler;  // carries the bursting-bullet pool
    float PhaseTwoSmallBulletDamageModifier = 0.0f;
    float PhaseTwoSmallBulletLifetime = 0.0f;
    float PhaseTwoSmallBulletSpeed = 0.0f;
    int PhaseTwoSpawnedBulletCount = 0;

    float PhaseThreeAnticipation = 0.0f;
    float PhaseThreeCoolDown = 0.0f;
    float PhaseThreeBulletDelay = 0.0f;
    float PhaseThreeBulletCount = 0.0f;
    engine::Prefab PhaseThreeBulletpooler;  // carries the spinning-bullet pool
    float PhaseThreeLargeBulletDamageModifier = 0.0f;
    float PhaseThreeLargeBulletLifetime = 0.0f;
    float PhaseThreeLargeBulletSpeed = 0.0f;
    float PhaseThreeLargeBulletRotationSpeed = 0.0f;
    float PhaseThreeSmallBulletDamageModifier = 0.0f;
    float PhaseThreeSmallBulletLifetime = 0.0f;
    float PhaseThreeSmallBulletSpeed = 0.0f;
    float PhaseThreeSmallBulletDelay = 0.0f;
};

class GunTrainEnemy : public TrainTrailerEnemy {
public:
    static void Describe(engine::TypeBuilder<GunTrainEnemy>& type);

    // How far ahead of a gun an obstacle silences it, world units.
    static constexpr float kBlockedReach = 5.0f;
    // How far below its marker a gun fires, world units.
    static constexpr float kMuzzleDrop = 0.5f;

    using Markers = std::vector<engine::Ref<engine::SceneObject>>;

    // Bools "FirstEncounter", "FinishedFirstPhase" and "FinishedSecondPhase".
    engine::Ref<engine::Animator> GunTrainAnimations;
    engine::Ref<EnemyExplodeyBulletsPoolManager> ExplodeyBulletPooler;          // this copy's own
    engine::Ref<EnemySpinnyShootyBulletsPoolManager> SpinnyShootyBulletPooler;  // this copy's own
    const GunTrainBossScriptable* EnemyData = nullptr;
    engine::LayerMask ObstacleLayer = 0;     // what silences a gun
    float CurrentBulletCount = 0.0f;         // volleys an attack fires while its count is below this
    float CurrentBulletDelay = 0.0f;         // seconds between two volleys
    Markers CurrentRightShootingTransforms;  // the current phase's guns, front to back
    Markers CurrentLeftShootingTransforms;
    Markers CurrentChargingObjects;  // glows shown during the wind-up

    // The guns and glows of each phase; L is the train's left.
    engine::Ref<engine::SceneObject> P_One_L_Gun_Front, P_One_L_Gun_Center, P_One_L_Gun_Back;
    engine::Ref<engine::SceneObject> P_One_R_Gun_Front, P_One_R_Gun_Center, P_One_R_Gun_Back;
    engine::Ref<engine::SceneObject> P_One_L_Charging_Front, P_One_L_Charging_Center, P_One_L_Charging_Back;
    engine::Ref<engine::SceneObject> P_One_R_Charging_Front, P_One_R_Charging_Center, P_One_R_Charging_Back;
    engine::Ref<engine::SceneObject> P_Two_L_Gun_Front, P_Two_L_Gun_Back, P_Two_R_Gun_Front, P_Two_R_Gun_Back;
    engine::Ref<engine::SceneObject> P_Two_L_Charging_Front, P_Two_L_Charging_Back;
    engine::Ref<engine::SceneObject> P_Two_R_Charging_Front, P_Two_R_Charging_Back;
    engine::Ref<engine::SceneObject> P_Three_L_Gun_Center, P_Three_R_Gun_Center;
    engine::Ref<engine::SceneObject> P_Three_L_Charging_Center, P_Three_R_Charging_Center;

    void CustomAwake() override;
    // The trailer base's, then the first phase's guns and timings and a full cooldown.
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    bool Action() override;
    // Cuts an attack under way: glows off, the wind-up sound ended, the cooldown restarted.
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;
    // The trailer base's, then the new phase's guns, glows and timings.
    void TriggerPhase() override;

    engine::Sequence ShootingRoutine();
    // One volley of the current phase.
    void Shoot();
    void PhaseOneShootBullet();
    void PhaseTwoShootBullet();
    void PhaseThreeShootBullet();
    // Whether phase three fires its left guns: only when the first left gun is strictly nearer the
    // player than the first right one.
    static bool LeftIsNearer(const engine::Vec3& firstLeft, const engine::Vec3& firstRight,
                             const engine::Vec3& player);
    // Whether an obstacle lies within reach along `direction`.
    bool CheckforObstacle(const engine::Vec3& position, const engine::Vec3& direction) const;

private:
    // Where a gun's shot leaves from, along which direction, and with what velocity of the train.
    struct Shot {
        engine::Vec3 origin;
        engine::Vec3 direction;
        engine::Vec3 velocity;
    };

    // The guns, glows, timings and animation flag of phase 0, 1 or 2.
    void UsePhase(int phase);
    void ShowGlows(bool shown);
    // Each gun of `guns` that is not blocked sounds `sound` and hands its shot to `fire`.
    template <class Fire>
    void FireGuns(const Markers& guns, bool left, AudioType sound, Fire fire);
    // Fires the left guns, then the right ones.
    template <class Fire>
    void FireBothSides(AudioType sound, Fire fire);
};
