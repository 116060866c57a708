/*
 * Spawns enemies and keeps the list of cars that the rest of the match reads. CallSpawnRoutine
 * starts SpawnRoutine, which for each enemy asks CalculatePosition for a place and SpawnEnemy for
 * a pooled car that is then listed and announced. RemoveFromList is the way back out: it detaches
 * the marker, drops the car and announces the new count. VersusSpawnPoint serves the versus rules,
 * which add their cars to the same list themselves.
 */
#include "modes/SpawnManager.h"

#include <algorithm>

#include "combat/scene/PoolingManager.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/GameManager.h"

namespace {

constexpr float kProtection = 10.0f;  // seconds the revive offer keeps the enemies invincible

// Null when the match's pools are not the wave mode's or lack the id. It searches with find, as
// indexing the map would insert an empty pool for an unknown id.
IEnemyPooler* PoolOf(const std::string& id) {
    auto* pools = dynamic_cast<PVEPoolingManager*>(PoolingManager::OfMatch());
    if (pools == nullptr) {
        return nullptr;
    }
    const auto pool = pools->EnemyPoolers.find(id);
    return pool != pools->EnemyPoolers.end() ? pool->second.Get() : nullptr;
}

}  // namespace

void SpawnManager::CallSpawnRoutine(const EnemyFormations& requestedEnemies, EnemyCategory enemyType) {
    // A wave requested while another is still coming in is dropped, not queued.
    if (spawnRoutine.Running()) {
        engine::Log::Error("trying to spawn when the spawn routine is already runnning", this);
        return;
    }
    // Set before the sequence starts, since the sequence is what clears it at its end.
    spawning = true;
    spawnRoutine = StartSequence(SpawnRoutine(requestedEnemies, enemyType));
}

// The wave is read as the stage holds it, which outlives the sequence.
engine::Sequence SpawnManager::SpawnRoutine(const EnemyFormations& requestedEnemies,
                                            EnemyCategory enemyType) {
    CallBeforeSpawn.Raise();
    co_await engine::WaitSeconds(kFirstSpawnDelay);
    const std::size_t kinds = requestedEnemies.enemyScriptables.size();
    for (std::size_t i = 0; i < kinds; ++i) {
        const NormalEnemyScriptable* kind = requestedEnemies.enemyScriptables[i].Get();
        // A kind without a matching number counts as zero, and a null kind is skipped. Three kinds
        // with the numbers 4 and 2 give six enemies and none of the third.
        const int count = i < requestedEnemies.enemyNumbers.size() ? requestedEnemies.enemyNumbers[i] : 0;
        for (int n = 0; n < count && kind != nullptr; ++n) {
            // Chosen anew for each enemy, because the camera may move during the wave. Without a
            // point the enemy appears at the origin, unrotated.
            const engine::SceneObject* point = CalculatePosition();
            SpawnEnemy(*kind, point != nullptr ? point->Position() : engine::Vec3{0.0f},
                       point != nullptr ? point->Rotation() : engine::IdentityRotation(), enemyType);
            // The wait follows the last enemy too: six enemies take about 0.25 + 6 * 0.1 = 0.85
            // seconds until the finish is announced.
            co_await engine::WaitSeconds(kSpawnInterval);
        }
    }
    // Listeners run while spawning is still true; it turns false only after they return.
    FinishedSpawningEnemies.Raise();
    spawning = false;
}

engine::SceneObject* SpawnManager::CalculatePosition() {
    const GameManager* match = GameManager::Instance();
    const IMapScript* map = match != nullptr ? match->CurrentMap() : nullptr;
    if (map == nullptr || map->spawnPoints.empty()) {
        return nullptr;
    }
    // Without a camera nothing counts as seen, so each valid point can be chosen.
    const engine::Camera* camera = match->mainCam.Get();
    for (const engine::Ref<engine::SceneObject>& point : map->spawnPoints) {
        if (!point) {
            continue;
        }
        bool seen = false;
        if (camera != nullptr) {
            // Inside the view means x and y strictly between 0 and 1 with z in front of the
            // camera. A point at (0.5, 0.5, 20) is rejected, while (1.0, 0.5, 20) and (0.5, 0.5,
            // -3), which lies behind the camera, are accepted.
            screenPoint = camera->WorldToViewportPoint(point->Position());
            seen = screenPoint.z > 0.0f && screenPoint.x > 0.0f && screenPoint.x < 1.0f &&
                   screenPoint.y > 0.0f && screenPoint.y < 1.0f;
        }
        if (!seen) {
            acceptedSpots.push_back(point);
        }
    }
    if (acceptedSpots.empty()) {
        return nullptr;
    }
    chosenPoint = acceptedSpots[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(acceptedSpots.size())))];
    // The list is a member, so it must be emptied after each choice, or the next one could pick a
    // point that has since come into view.
    acceptedSpots.clear();
    return chosenPoint.Get();
}

// Versus cars need a place even when the camera sees every point. The order is an unseen point,
// then any spawn point of the map, then the user's own point if the map lists none; null remains
// possible without a map.
engine::SceneObject* SpawnManager::VersusSpawnPoint() {
    if (engine::SceneObject* unseen = CalculatePosition()) {
        return unseen;
    }
    const GameManager* match = GameManager::Instance();
    const IMapScript* map = match != nullptr ? match->CurrentMap() : nullptr;
    if (map == nullptr) {
        return nullptr;
    }
    if (map->spawnPoints.empty()) {
        return map->playerSpawnPoint.Get();
    }
    return map
        ->spawnPoints[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(map->spawnPoints.size())))]
        .Get();
}

BaseEnemyClass* SpawnManager::SpawnEnemy(const NormalEnemyScriptable& enemyData,
                                         const engine::Vec3& newPosition, const engine::Quat& initRotation,
                                         EnemyCategory enemyType) {
    IEnemyPooler* pool = PoolOf(enemyData.ID);
    BaseEnemyClass* enemy = pool != nullptr ? pool->RequestEnemy(newPosition, initRotation) : nullptr;
    if (enemy == nullptr) {
        engine::Log::Error(
            "[SpawnManager]::SpawnEnemy : the match has no pool of the enemy \"" + enemyData.ID + "\"", this);
        return nullptr;
    }
    // Listed before it is initialised and announced, so the count passed to CallOnSpawn includes
    // it: the first car of an empty list reports 1.
    enemyList.emplace_back(enemy);
    // An enemy takes its own data, so it is given none.
    enemy->Initialize(nullptr, -1, nullptr, -1, nullptr, -1);
    enemy->enemyCategory = enemyType;
    CallOnSpawn.Raise(enemy, static_cast<int>(enemyList.size()));
    if (enemyType == EnemyCategory::Boss) {
        // The boss's introduction readies it.
        enemy->Initialized = false;
    }
    return enemy;
}

// By index, for a death may come at once and take its car off the list meanwhile; it only shortens
// the list behind the walk.
void SpawnManager::KillAll() {
    for (std::size_t i = 0; i < enemyList.size(); ++i) {
        if (NewCarClass* car = enemyList[i].Get()) {
            car->KillCharacter();
        }
    }
}

void SpawnManager::ProtectAllEnemies() {
    // References can be empty, so each one is tested before use.
    for (const engine::Ref<NewCarClass>& car : enemyList) {
        if (car) {
            car->MakeInvincible(kProtection);
        }
    }
}

void SpawnManager::RemoveProtectionFromEnemies() {
    for (const engine::Ref<NewCarClass>& car : enemyList) {
        if (car) {
            car->RemoveInvincibility();
        }
    }
}

void SpawnManager::RemoveFromList(NewCarClass* toRemove) {
    if (toRemove == nullptr) {
        return;
    }
    // The marker leaves the interface's list while the car still refers to it, as that reference
    // is the value searched for. Only then is it switched off and the car's reference cleared.
    if (IEnemyMarkerScript* marker = toRemove->myMarker.Get()) {
        if (IUIManager* ui = IUIManager::OfMatch()) {
            std::erase(ui->enemyMarkers, toRemove->myMarker);
        }
        marker->ChangeDisableParamaterValue(true);
        toRemove->myMarker = nullptr;
    }
    std::erase(enemyList, engine::Ref<NewCarClass>(toRemove));
    // The count is the one after removal, so taking one of three cars reports 2. The event is
    // raised even for a car that was not listed.
    CallOnRemove.Raise(toRemove, static_cast<int>(enemyList.size()));
}

NewCarClass* SpawnManager::GetClosestEnemy(NewCarClass& vehicle) {
    return NewCarClass::ClosestOtherLiveCar(enemyList, vehicle);
}

void SpawnManager::DestroyStep() {
    CallBeforeSpawn.Clear();
}

void SpawnManager::Describe(engine::TypeBuilder<SpawnManager>& type) {
    type.Base<ISpawnManager>();
}
