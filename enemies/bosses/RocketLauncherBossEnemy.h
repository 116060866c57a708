#pragma once
// The rocket-launcher boss: a driving enemy whose turret follows its driving target and whose rack of
// rocket models it empties into salvos of chasing rockets, or which lays a pattern of count-down
// blasts around where the user's car is heading. Below half of its health it turns angry and uses
// its angry salvo and patterns for the rest of that life.

#include <string>
#include <vector>

#include "enemies/base/MovingEnemyClass.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"
#include "interfaces/modes/StageScriptable.h"

class RocketBossScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<RocketBossScriptable>& type);

    float actionCoolDown = 0.0f;     // seconds after each attack; the first waits 1.5 times as long
    engine::Prefab explosionPooler;  // carries the count-down blast pool; made once for a scene without one
    // Entry i launches enemyNumbers[i] rockets of kind enemyScriptables[i].
    engine::AssetRef<EnemyFormations> rocketFormationsNormal;
    engine::AssetRef<EnemyFormations> rocketFormationsAngry;
    // Each pattern is a template whose descendants' local positions are its points.
    std::vector<engine::Prefab> explosionPatternsNormal;
    std::vector<engine::Prefab> explosionPatternsAngry;
    float explosionRadius = 0.0f;  // of each blast, world units

    std::vector<const EnemyFormations*> SpawnFormations() const override {
        return {rocketFormationsNormal.Get(), rocketFormationsAngry.Get()};
    }

private:
    // A salvo entry larger than the rack would only ever reload, and a pattern listed twice is a slip.
    std::vector<std::string> Problems() const;
};

class RocketLauncherBossEnemy : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<RocketLauncherBossEnemy>& type);

    // The share of the maximum health below which the boss turns angry.
    static constexpr float kRageShare = 0.5f;
    // The first attack of a life waits this many cooldowns.
    static constexpr float kFirstAttackCooldowns = 1.5f;
    // Seconds a rocket model slides out (one unit a second) before its rocket leaves.
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr float kLaunchGap = 0.15f;      // seconds after each launch
    static constexpr float kReloadGap = 0.1f;       // seconds per model put back
    static constexpr float kAfterSalvo = 0.2f;      // seconds from the last launch to the cooldown
    static constexpr float kPatternSeconds = 0.2f;  // a whole pattern is laid in about this long
    // How far ahead of the user's car a pattern centres: its velocity times this, and this much up.
    static constexpr float kLeadSeconds = 0.5f;
    static constexpr float kPatternLift = 0.5f;

    bool angry = false;
    bool RocketOrPattern = false;  // the running attack is a salvo
    bool reloading = false;
    std::vector<engine::Ref<engine::SceneObject>> rocketTransforms;  // the rack, in launch order
    std::vector<engine::Vec3> rocketTransformDefaultPositions;       // taken at each spawn
    int rocketIndex = 0;                                             // the next model to launch
    // The points of each pattern, in the asset's order.
    std::vector<std::vector<engine::Vec3>> patternListNormal;
    std::vector<std::vector<engine::Vec3>> patternListAngry;
    engine::Ref<engine::SceneObject> baseGunTransform;  // the turret base, turned about the vertical
    engine::Ref<engine::SceneObject> gunTransform;      // the gun, aimed at the target
    const RocketBossScriptable* EnemyData = nullptr;

    void CustomAwake() override;
    void StartStep() override;
    // The base's spawn, calm again, the rack's rest positions taken and the first attack held back.
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    float ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter, bool playerCar) override;
    bool Action() override;
    // Stops a running attack; a stopped salvo leaves the rack full.
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;

    void ChooseAttack();
    engine::Sequence ShootRocketRoutine();
    engine::Sequence PatternAttackRoutine();
    void LookAtTargetWithGun();
    void CreatePatternList();
    void InitializeDefaultRocketPositions();

private:
    void CheckRage();
    engine::Sequence ReloadRack();
    // Every model back at its rest position and shown.
    void RefillRack();
    // A rocket of the kind from the model's position, facing its forward direction.
    void Launch(const NormalEnemyScriptable& kind, engine::SceneObject& model);
    // The end of every attack: the cooldown from now.
    void FinishAttack();
};
