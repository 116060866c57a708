#pragma once
// What lower code reaches of the wave mode's spawner (modes/SpawnManager.h), through the match
// manager's SpawnManager: its list of live cars, and the operations enemies call on it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/EnemyTypes.h"

class BaseEnemyClass;
class NewCarClass;
class NormalEnemyScriptable;

class ISpawnManager : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~ISpawnManager() override = 0;

    std::vector<engine::Ref<NewCarClass>> enemyList;  // the live cars, in spawn order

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

protected:
    ISpawnManager() = default;
};

inline ISpawnManager::~ISpawnManager() = default;
