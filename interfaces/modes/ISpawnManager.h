#pragma once
// What lower code reaches of the match's spawner (modes/SpawnManager.h), through the match manager's
// SpawnManager: the live cars in spawn order and the events of their spawning and removal.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "interfaces/modes/IGameManager.h"

class NewCarClass;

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

protected:
    ISpawnManager() = default;
};

inline ISpawnManager::~ISpawnManager() = default;
