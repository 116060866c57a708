#pragma once
// The helicopter boss: it chases the player's car and, while the player is within range, picks one
// of two attacks at random after a charging wind-up: a barrel drop, barrels thrown onto random
// points around itself that leave tar where they land, or a bullet hell, volleys from its gun
// markers while it stands still. Below 60 % of its health it is enraged; where its asset lets it
// rage, the barrels burn and the bullet hell fires from its enraged markers with its steering held.

#include <vector>

#include "enemies/base/MovingEnemyClass.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class HeliBossEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<HeliBossEnemyScriptable>& type);

    float attackCoolDown = 0.0f;  // seconds between attacks; the first waits 1.5 times as long
    bool CanRage = false;         // whether being enraged changes the attacks
    float BulletDelay = 0.0f;     // seconds between two volleys of the bullet hell
    float BulletSpeed = 0.0f;
    float BulletDamageModifier = 0.0f;
    float BulletLifeTime = 0.0f;               // kept for the editor: the bullets live 3 s
    float AttackDuration = 0.0f;               // the budget of seconds that paces the bullet hell's volleys
    engine::Prefab ThrowableBarrelPooler;      // carries the plain-barrel pool, made once for a scene
    engine::Prefab ThrowableFireBarrelPooler;  // carries the fire-barrel pool, made once for a scene
    float FireBarrelDamageModifier = 0.0f;
    int tarPoolSizeMin = 0;  // barrels a drop throws, both ends included
    int tarPoolSizeMax = 0;
    float tarPoolArea = 0.0f;  // radius of the disc round the helicopter the barrels land on
};

class HelicopterBossEnemy : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<HelicopterBossEnemy>& type);

    // Below this share of its maximum health it is enraged.
    static constexpr float kRageShare = 0.6f;
    // The first attack waits this many cooldowns after a spawn.
    static constexpr float kFirstAttackCoolDowns = 1.5f;
    // Draws of 1..100 at or below which the attack is a barrel drop.
    static constexpr float kBarrelDrawLimit = 50.0f;
    static constexpr float kBarrelRadius = 3.0f;
    static constexpr float kBarrelArcHeight = 5.0f;
    static constexpr float kBulletLifetime = 3.0f;
    // Where the barrels leave from, from the helicopter's position.
    static constexpr engine::Vec3 kBarrelRelease{2.0f, 2.0f, 2.0f};

    using Markers = std::vector<engine::Ref<engine::SceneObject>>;

    bool enraged = false;
    bool tarAttack = false;             // a barrel drop runs
    bool shootingAttack = false;        // a bullet hell runs
    Markers normalShootingTransforms;   // each marker fires one bullet of a volley along its forward
    Markers enragedShootingTransforms;  // the same, while enraged where the asset lets it rage
    const HeliBossEnemyScriptable* EnemyData = nullptr;

    void CustomAwake() override;
    // The base's, then calm, and the first attack 1.5 cooldowns away.
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    // The base's change, then enraged once the health is below 60 %; returns the change it was given.
    float ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter, bool playerCar) override;
    bool Action() override;
    // Cuts an attack under way, giving back what a bullet hell held, and restarts the cooldown.
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;

    // Whether a draw of 1..100 gives the barrel drop.
    static bool DrawGivesBarrels(float draw) { return draw <= kBarrelDrawLimit; }

    void ChooseAttack();
    engine::Sequence TarAttackRoutine();
    engine::Sequence BulletHellAttackRoutine(Markers guns);
    void TarAttack();
    void EndShootingAttack();
    void CheckRage();
    void Rotate();
    void AttemptCancelAttack();

private:
    // Whether being enraged changes the attacks now.
    bool Raging() const;
    void Volley(const Markers& guns);
};
