/*
 * Makes and hands out copies of a single enemy kind. Initialize finds the kind's asset by EnemyID
 * in the running match's catalogue and makes the starting copies; RequestEnemy reuses the first
 * free one or makes one more. EnemyPool holds the enemy components, while the root above each one
 * carries the on/off state that marks it free. The match, its catalogue and EnemyID must be in
 * place before Initialize.
 */
#include "enemies/pools/EnemyPooler.h"

#include <string>

#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/ai/BaseEnemyAI.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/content/Prefab.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/IGameManager.h"

namespace {

// Names a template for the error text: its ID if it has a source, else its object's name, else
// "none".
std::string TemplateName(const engine::Prefab& prefab) {
    if (const engine::Template* source = prefab.Source()) {
        return source->Id();
    }
    return prefab.Object() != nullptr ? prefab.Object()->Name() : std::string("none");
}

}  // namespace

const NormalEnemyScriptable* EnemyPooler::Asset() const {
    const IGameManager* match = IGameManager::Instance();
    const EnemyDataScriptable* catalogue = match != nullptr ? match->EnemyCatalogue() : nullptr;
    if (catalogue == nullptr) {
        engine::Log::Error("The pool of " + EnemyID + " finds no enemy catalogue in the match", this);
        return nullptr;
    }
    const NormalEnemyScriptable* asset = catalogue->Find(EnemyID);
    if (asset == nullptr) {
        engine::Log::Error(
            "The enemy catalogue " + catalogue->AssetId() + " has no enemy of the ID " + EnemyID, this);
    }
    return asset;
}

// Without an asset the pool stays empty, and a later RequestEnemy looks the asset up again.
void EnemyPooler::Initialize() {
    if (const NormalEnemyScriptable* asset = Asset()) {
        GenerateEnemies(asset->amountToGenerate);
    }
}

// The first failure ends the batch, but copies made before it stay in the pool.
void EnemyPooler::GenerateEnemies(int amount) {
    for (int i = 0; i < amount; ++i) {
        const NormalEnemyScriptable* asset = Asset();
        if (asset == nullptr || !GenerateEnemy(*asset)) {
            return;
        }
    }
}

bool EnemyPooler::GenerateEnemy(const NormalEnemyScriptable& asset) {
    engine::SceneObject* copy = engine::Instantiate(asset.enemyPrefab, &Owner());
    if (copy == nullptr) {
        return false;
    }
    BaseEnemyClass* enemy = copy->GetComponentInChildren<BaseEnemyClass>(true);
    // The enemy gives itself back by switching off its parent, which must be the copy's root.
    if (enemy == nullptr || enemy->Owner().Parent() != copy) {
        engine::Log::Error("The template " + TemplateName(asset.enemyPrefab) + " of the enemy asset " +
                               asset.AssetId() + " has no enemy component on a direct child of its root",
                           this);
        // Removes the rejected copy, which would otherwise stay under the pool without being
        // listed in it.
        engine::Destroy(*copy);
        return false;
    }
    enemy->ID = EnemyID;
    enemy->FillData(asset);
    // The size before this copy is added, so numbering starts at 0. With three copies pooled, the
    // ID "e1" and the name "Bug", the object becomes "Bug3" and inGameID "e13Bug".
    const std::string index = std::to_string(EnemyPool.size());
    enemy->Owner().SetName(asset.enemyName + index);
    enemy->inGameID = enemy->ID + index + asset.enemyName;
    enemy->GetAIComp();
    // The AI gets its distance range before the enemy's own CustomAwake runs.
    if (BaseEnemyAI* ai = enemy->AIBehaviour.Get()) {
        ai->CustomAIAwake(asset.TargetDistanceRange);
    }
    enemy->CustomAwake();
    // An active root means "in use", so the copy must be off before RequestEnemy can find it.
    copy->SetActive(false);
    EnemyPool.emplace_back(enemy);
    return true;
}

// Searches, grows by one if nothing is free, then searches again and finds the new copy, whose
// root is off. Entries that no longer lead to an enemy are skipped but stay in the list.
BaseEnemyClass* EnemyPooler::RequestEnemy(const engine::Vec3& position, const engine::Quat& rotation) {
    BaseEnemyClass* chosen = nullptr;
    while (chosen == nullptr) {
        for (const engine::Ref<BaseEnemyClass>& pooled : EnemyPool) {
            BaseEnemyClass* enemy = pooled.Get();
            if (enemy != nullptr && !enemy->Owner().Parent()->ActiveSelf()) {
                chosen = enemy;
                break;
            }
        }
        if (chosen == nullptr) {
            const std::size_t before = EnemyPool.size();
            GenerateEnemies(1);
            // Growth failed, so another search would find nothing either; without this exit the
            // loop would never end.
            if (EnemyPool.size() == before) {
                return nullptr;
            }
        }
    }
    engine::SceneObject& root = *chosen->Owner().Parent();
    root.SetActive(true);
    root.SetPosition(position);
    // The position goes to the root but the rotation to the enemy's own object, so the root keeps
    // the rotation it had.
    chosen->Owner().SetRotation(rotation);
    const Tarvo::VehicleController::VehicleBehaviour* vehicle = chosen->vehicleBehaviour.Get();
    if (engine::RigidBody* sphere = vehicle != nullptr ? vehicle->physicsSphere.Get() : nullptr) {
        // The rolling sphere starts under the car, wherever the copy last died.
        sphere->Owner().SetLocalPosition(engine::Vec3{0.0f});
    }
    return chosen;
}

void EnemyPooler::Describe(engine::TypeBuilder<EnemyPooler>& type) {
    type.Base<IEnemyPooler>();
}
