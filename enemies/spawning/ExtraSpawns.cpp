/*
 * Connects releasing enemies to the match's pools and spawner, and keeps their lists of live
 * releases. It holds no state: each caller owns its list and passes it in.
 */
#include "enemies/spawning/ExtraSpawns.h"

#include <algorithm>

#include "combat/scene/PoolingManager.h"
#include "enemies/base/BaseEnemyClass.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/modes/StageScriptable.h"

namespace ExtraSpawns {

void PoolFormation(const EnemyFormations& formation) {
    // The cast gives null both without a pooling manager and with one of another mode, so both
    // cases end here quietly.
    if (auto* pools = dynamic_cast<PVEPoolingManager*>(PoolingManager::OfMatch())) {
        pools->AddToEnemyPool(formation);
    }
}

BaseEnemyClass* Release(const NormalEnemyScriptable& kind, const engine::Vec3& position,
                        const engine::Quat& rotation) {
    ISpawnManager* spawner = ISpawnManager::OfMatch();
    return spawner != nullptr ? spawner->SpawnEnemy(kind, position, rotation, EnemyCategory::ExtraSpawn)
                              : nullptr;
}

void Forget(std::vector<engine::Ref<NewCarClass>>& released, const NewCarClass* enemy) {
    const auto listed = std::find_if(released.begin(), released.end(),
                                     [enemy](const engine::Ref<NewCarClass>& car) { return car == enemy; });
    // Takes out the first match and keeps the order of the rest; an enemy not listed changes
    // nothing.
    if (listed != released.end()) {
        released.erase(listed);
    }
}

}  // namespace ExtraSpawns
