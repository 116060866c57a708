#pragma once
// The spawning enemy: it drives up to the user's car and, every cooldown once it has been in range,
// trembles for a second and releases the whole of its formation from its two side points, one
// release every spawnFrequency, as long as fewer than EnemySpawnLimit of what it released live when
// the burst begins. The spawning mini-boss releases one kind of its formation at a time and hides
// behind a shield while anything it released lives.

#include <string>
#include <vector>

#include "enemies/base/MovingEnemyClass.h"
#include "engine/anim/Animator.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"
#include "interfaces/modes/StageScriptable.h"

class SpawningEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<SpawningEnemyScriptable>& type);

    engine::AssetRef<EnemyFormations> spawnFormation;  // what it releases
    float spawnCoolDown = 0.0f;                        // seconds from the end of a burst to the next
    float spawnFrequency = 0.0f;                       // seconds between two releases of a burst
    float shakeSpeed = 0.0f;                           // radians of the tremble per game second
    float shakeAmount = 0.0f;                          // metres of it either way
    int EnemySpawnLimit = 0;                           // a burst begins only below this many alive

    std::vector<const EnemyFormations*> SpawnFormations() const override { return {spawnFormation.Get()}; }

private:
    // A burst of nothing would leave the enemy trembling for naught, and the mini-boss drawing from
    // an empty list.
    std::vector<std::string> FormationHoldsEnemies() const;
};

class SpawningEnemyClass : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<SpawningEnemyClass>& type);

    // Seconds of the tremble before a burst's first release.
    static constexpr float kShakeSeconds = 1.0f;

    engine::Ref<engine::SceneObject> chassisTransform;  // what trembles
    engine::Ref<engine::SceneObject> leftSpawn;         // the two release points
    engine::Ref<engine::SceneObject> rightSpawn;
    engine::Ref<engine::Animator> spawnAnimation;  // bool "Spawning" while a burst runs
    bool shake = false;
    std::vector<engine::Ref<NewCarClass>> SpawnedEnemies;  // what it released that lives
    const SpawningEnemyScriptable* EnemyData = nullptr;
    engine::Vec3 defaultChassisPosition{0.0f};  // the chassis's local position, taken at each spawn

    void CustomAwake() override;
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    bool Action() override;
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;

    virtual engine::Sequence SpawnRoutine(const EnemyFormations& requestedEnemies);
    virtual void AddToList(NewCarClass* enemy);
    virtual void RemoveFromList(NewCarClass* enemy);

    void ControlSpawnAnimation(bool val);

protected:
    // The point a release comes out at: the left one for 1, the right one for 0.
    engine::Vec3 SidePosition(int side) const;
    // The end of every burst: the animation and the attack over, the cooldown begun.
    void FinishBurst();
};

class SpawningEnemyMiniBoss : public SpawningEnemyClass {
public:
    static void Describe(engine::TypeBuilder<SpawningEnemyMiniBoss>& type);

    bool SpawnedHealer = false;  // a healer it released lives

    // The spawning enemy's, and vulnerable at once: it can be hurt during its ready delay.
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    engine::Sequence SpawnRoutine(const EnemyFormations& requestedEnemies) override;
    void AddToList(NewCarClass* enemy) override;
    void RemoveFromList(NewCarClass* enemy) override;

    void HealerDied(NewCarClass* enemy);

private:
    // Releases one of the kind at a side drawn from the engine's random source, and lists it.
    BaseEnemyClass* ReleaseOne(const NormalEnemyScriptable& kind);
};
