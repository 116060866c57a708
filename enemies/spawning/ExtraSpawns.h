#pragma once
// What every enemy that releases others shares: the pools of its formation, its releases through the
// match's spawner as extra spawns, and the list of what it released that still lives.

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

class BaseEnemyClass;
class EnemyFormations;
class NewCarClass;
class NormalEnemyScriptable;

namespace ExtraSpawns {

// Makes sure the wave mode's pools hold every kind of the formation; nothing outside a wave match.
void PoolFormation(const EnemyFormations& formation);
// An enemy of the kind from the match's spawner at `position`, as an extra spawn; null when the
// match has no spawner or the kind no pool.
BaseEnemyClass* Release(const NormalEnemyScriptable& kind, const engine::Vec3& position,
                        const engine::Quat& rotation = engine::IdentityRotation());
// Takes `enemy` off the list of what was released.
void Forget(std::vector<engine::Ref<NewCarClass>>& released, const NewCarClass* enemy);

}  // namespace ExtraSpawns
