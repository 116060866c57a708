#pragma once
// The pool of one enemy kind, on its own object under the wave mode's enemy pool parent: copies of
// the kind's template, made and set up ahead of play, handed out to the spawner in creation order
// and given back by the enemies themselves when they switch off their copy's root. A pool that runs
// dry grows by one copy; it never shrinks.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/IEnemyPooler.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class BaseEnemyClass;

class EnemyPooler : public IEnemyPooler {
public:
    static void Describe(engine::TypeBuilder<EnemyPooler>& type);

    std::vector<engine::Ref<BaseEnemyClass>> EnemyPool;  // in creation order

    // The asset's amountToGenerate copies; none, with an error, when the catalogue lacks the ID.
    void Initialize() override;
    // Makes `amount` copies, each filled from the asset and set up once, switched off. Stops at a
    // template without an enemy component, with an error naming the asset.
    void GenerateEnemies(int amount);
    BaseEnemyClass* RequestEnemy(const engine::Vec3& position, const engine::Quat& rotation) override;

private:
    // The asset of the pool's kind in the running match's enemy catalogue; null with an error.
    const NormalEnemyScriptable* Asset() const;
    // One copy more; false when none could be made.
    bool GenerateEnemy(const NormalEnemyScriptable& asset);
};
