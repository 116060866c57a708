#include "modes/SpawnManager.h"

#include <algorithm>

#include "combat/scene/PoolingManager.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"
#include "interfaces/hud/IUIManager.h"

namespace {

IEnemyPooler* PoolOf(const std::string& id) {
    auto* pools = dynamic_cast<PVEPoolingManager*>(PoolingManager::OfMatch());
    if (pools == nullptr) {
        return nullptr;
    }
    const auto pool = pools->EnemyPoolers.find(id);
    return pool != pools->EnemyPoolers.end() ? pool->second.Get() : nullptr;
}

}  // namespace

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

void SpawnManager::RemoveFromList(NewCarClass* toRemove) {
    if (toRemove == nullptr) {
        return;
    }
    if (IEnemyMarkerScript* marker = toRemove->myMarker.Get()) {
        if (IUIManager* ui = IUIManager::OfMatch()) {
            std::erase(ui->enemyMarkers, toRemove->myMarker);
        }
        marker->ChangeDisableParamaterValue(true);
        toRemove->myMarker = nullptr;
    }
    std::erase(enemyList, engine::Ref<NewCarClass>(toRemove));
    CallOnRemove.Raise(toRemove, static_cast<int>(enemyList.size()));
}

NewCarClass* SpawnManager::GetClosestEnemy(NewCarClass& vehicle) {
    return NewCarClass::ClosestOtherLiveCar(enemyList, vehicle);
}

void SpawnManager::Describe(engine::TypeBuilder<SpawnManager>& type) {
    type.Base<ISpawnManager>();
}
