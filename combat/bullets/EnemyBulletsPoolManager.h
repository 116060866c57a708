#pragma once
// The bullets enemies fire. The wave mode's pooling manager holds the shared one, which serves the
// shooting enemies, the bosses and the small bullets that bursting and spinning bullets release. It
// makes initialCount bullets at its first frame, hands out the first one that is switched off, and
// grows by half its first size when every bullet flies.

#include <vector>

#include "combat/bullets/BaseBulletScript.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class NewCarClass;

class EnemyBulletsPoolManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<EnemyBulletsPoolManager>& type);

    engine::Prefab enemyBulletPrefab;                            // its root carries a BaseBulletScript
    std::vector<engine::Ref<BaseBulletScript>> enemyBulletPool;  // in creation order
    int initialCount = 0;

    // The wave-mode match's shared pool; null outside a wave-mode match or when it has none.
    static EnemyBulletsPoolManager* OfMatch();

    void StartStep() override;
    void Initialize();
    void GenerateBullets(int amountOfBullets);
    // The first bullet that is switched off; when every one flies, half the first size more are made
    // (one at the least, so that a small pool grows too). Null only when the template is broken.
    BaseBulletScript* RequestBullet();
    // Launches a bullet of the pool with the shooter as its owner, whose targets it hits.
    virtual void ShootBullet(const engine::Vec3& spawnPosition, const engine::Vec3& direction, float speed,
                             float damage, const engine::Vec3& vehicleVelocity, float lifeTime,
                             NewCarClass* enemyScript);
};
