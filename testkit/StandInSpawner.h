#pragma once
// The spawner of the tests of the libraries from enemies up, whose real one (modes/SpawnManager.h)
// stands above them: it takes enemies from the wave mode's pools and initialises them as the spawner
// does, keeps the list of live cars, raises the spawner's events, and records what it is asked to
// do. Header only. A test that spawns cars of its own (not from a pool) lists them with Spawn and
// takes them out with Remove.

#include <algorithm>
#include <utility>
#include <vector>

#include "combat/scene/PoolingManager.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/core/Object.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/ISpawnManager.h"

namespace testkit {

class StandInSpawner : public ISpawnManager {
public:
    int killAllCalls = 0;
    std::vector<std::pair<const EnemyFormations*, EnemyCategory>> waveRequests;  // CallSpawnRoutine's

    void CallSpawnRoutine(const EnemyFormations& requestedEnemies, EnemyCategory enemyType) override {
        waveRequests.emplace_back(&requestedEnemies, enemyType);
    }
    std::vector<engine::Ref<NewCarClass>> removed;  // RemoveFromList's cars, call by call

    BaseEnemyClass* SpawnEnemy(const NormalEnemyScriptable& enemyData, const engine::Vec3& newPosition,
                               const engine::Quat& initRotation, EnemyCategory enemyType) override {
        auto* pools = dynamic_cast<PVEPoolingManager*>(PoolingManager::OfMatch());
        if (pools == nullptr) {
            return nullptr;
        }
        const auto pool = pools->EnemyPoolers.find(enemyData.ID);
        IEnemyPooler* pooler = pool != pools->EnemyPoolers.end() ? pool->second.Get() : nullptr;
        BaseEnemyClass* enemy = pooler != nullptr ? pooler->RequestEnemy(newPosition, initRotation) : nullptr;
        if (enemy == nullptr) {
            return nullptr;
        }
        Spawn(*enemy);
        enemy->Initialize(nullptr, -1, nullptr, -1, nullptr, -1);
        enemy->enemyCategory = enemyType;
        if (enemyType == EnemyCategory::Boss) {
            enemy->Initialized = false;
        }
        return enemy;
    }

    void KillAll() override {
        ++killAllCalls;
        for (std::size_t i = 0; i < enemyList.size(); ++i) {
            if (NewCarClass* car = enemyList[i].Get()) {
                car->KillCharacter();
            }
        }
    }

    // Invincible until lifted, as the spawner's are for the offer's length.
    void ProtectAllEnemies() override {
        for (const engine::Ref<NewCarClass>& car : enemyList) {
            if (car) {
                car->MakeInvincible(0.0f);
            }
        }
    }
    void RemoveProtectionFromEnemies() override {
        for (const engine::Ref<NewCarClass>& car : enemyList) {
            if (car) {
                car->RemoveInvincibility();
            }
        }
    }

    void RemoveFromList(NewCarClass* toRemove) override {
        removed.emplace_back(toRemove);
        const auto listed =
            std::find_if(enemyList.begin(), enemyList.end(),
                         [toRemove](const engine::Ref<NewCarClass>& car) { return car == toRemove; });
        if (listed != enemyList.end()) {
            Remove(static_cast<std::size_t>(listed - enemyList.begin()));
        }
    }

    void Spawn(NewCarClass& car) {
        enemyList.emplace_back(&car);
        CallOnSpawn.Raise(&car, static_cast<int>(enemyList.size()));
    }
    // Takes the car and its marker out of the lists together, as the spawner does.
    void Remove(std::size_t index) {
        NewCarClass* car = enemyList[index].Get();
        enemyList.erase(enemyList.begin() + static_cast<std::ptrdiff_t>(index));
        if (IUIManager* root = IUIManager::OfMatch(); root != nullptr && index < root->enemyMarkers.size()) {
            root->enemyMarkers.erase(root->enemyMarkers.begin() + static_cast<std::ptrdiff_t>(index));
        }
        CallOnRemove.Raise(car, static_cast<int>(enemyList.size()));
    }

    NewCarClass* GetClosestEnemy(NewCarClass& vehicle) override {
        return NewCarClass::ClosestOtherLiveCar(enemyList, vehicle);
    }
};

}  // namespace testkit
