#pragma once
// What lower code reaches of the match's spawner (modes/SpawnManager.h), through the match manager's
// SpawnManager: the live cars in spawn order, the events of their spawning and removal, and the
// operations enemies call on it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/EnemyTypes.h"
#include "interfaces/modes/IGameManager.h"

class BaseEnemyClass;
class EnemyFormations;
class NewCarClass;
class NormalEnemyScriptable;

class ISpawnManager : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~ISpawnManager() override = 0;

    // The spawner of the running match; null outside a match, or when it has none.
    static ISpawnManager* OfMatch() {
        const IGameManager* match = IGameManager::Instance();
        return match != nullptr ? match->SpawnManager.Get() : nullptr;
    }

    // The live enemies in spawn order; in a versus match every car, the user's first. The in-run
    // interface's markers are index-parallel to it.
    std::vector<engine::Ref<NewCarClass>> enemyList;
    engine::Event<NewCarClass*, int> CallOnSpawn;   // the car and the count of live cars after it
    engine::Event<NewCarClass*, int> CallOnRemove;  // the car and the count of live cars left
    // From a wave's spawn request until its last enemy is out; the wave rules end no wave meanwhile.
    bool spawning = false;

    // Spawns one wave of enemies of that role, one after the other; refused, with an error log, while
    // a wave is still being spawned.
    virtual void CallSpawnRoutine(const EnemyFormations& requestedEnemies, EnemyCategory enemyType) = 0;

    // Takes an enemy of the asset's kind from its pool, lists it, initialises it and gives it its
    // role; a summoning enemy spawns its extras through this.
    virtual BaseEnemyClass* SpawnEnemy(const NormalEnemyScriptable& enemyData,
                                       const engine::Vec3& newPosition, const engine::Quat& initRotation,
                                       EnemyCategory enemyType) = 0;
    // Kills every listed car; the deaths come later, so the list holds still meanwhile.
    virtual void KillAll() = 0;
    // Takes a dying car off the list, with its marker.
    virtual void RemoveFromList(NewCarClass* toRemove) = 0;
    // The nearest other live listed car; null when there is none.
    virtual NewCarClass* GetClosestEnemy(NewCarClass& vehicle) = 0;
    // While the revive offer is up, no listed car can be hurt; its close lifts that again.
    virtual void ProtectAllEnemies() = 0;
    virtual void RemoveProtectionFromEnemies() = 0;

protected:
    ISpawnManager() = default;
};

inline ISpawnManager::~ISpawnManager() = default;
