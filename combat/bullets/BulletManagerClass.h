#pragma once
// The bullet pools of the player-side weapons. Each bullet weapon makes one from the pool template its
// asset names: straight bullets or homing ones. A pool's bullets are copies of the weapon's template
// bullet as it stands (with the power-ups added to it); a copy is free while it is switched off. The
// pool only grows, except that a rebuild replaces every copy by fresh ones of the changed template.

#include <string>
#include <vector>

#include "combat/bullets/BaseBulletScript.h"
#include "combat/bullets/SmartBulletScript.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class NewCarClass;
class NewPlayerCar;

class BulletManagerClass : public engine::Component {
public:
    engine::Ref<NewPlayerCar> PoolerOwner;

    // Binds the pool to its car and makes its first copies.
    virtual void Initialized(NewPlayerCar& /*poolerOwner*/) {}
    // Takes a copy, puts it on `layer`, launches it and initialises it with the shooter as its owner.
    virtual void ShootBullet(const engine::Vec3& /*spawnPosition*/, const engine::Vec3& /*direction*/,
                             float /*speed*/, float /*damage*/, const engine::Vec3& /*vehicleVelocity*/,
                             float /*lifeTime*/, NewCarClass* /*playerScript*/, int /*layer*/) {}
    // Replaces every copy, those in flight too, by fresh ones of the current template.
    virtual void UpdateSpawnedBullet() {}
};

// A pool of one bullet kind; the two player pools differ only in the kind they hold.
template <class Bullet>
class PlayerBulletsPool : public BulletManagerClass {
public:
    std::vector<engine::Ref<Bullet>> playerBulletPool;  // every copy made, in creation order
    int initialCount = 0;                               // copies made at first and after every rebuild

    void Initialized(NewPlayerCar& poolerOwner) override;
    void ShootBullet(const engine::Vec3& spawnPosition, const engine::Vec3& direction, float speed,
                     float damage, const engine::Vec3& vehicleVelocity, float lifeTime,
                     NewCarClass* playerScript, int layer) override;
    void UpdateSpawnedBullet() override;

    // Copies of the owner's weapon's template bullet, their power-ups initialised, switched off.
    void GenerateBullets(int amountOfBullets);
    // The first copy that is switched off; when every one flies the pool grows by three copies a
    // bullet of the weapon's volley less one, and by 2 at the least.
    Bullet* RequestBullet();
};

class PlayerBulletsPoolManager : public PlayerBulletsPool<NormalBulletScript> {
public:
    static void Describe(engine::TypeBuilder<PlayerBulletsPoolManager>& type);
};

class SmartPlayerBulletsPoolManager : public PlayerBulletsPool<SmartBulletScript> {
public:
    static void Describe(engine::TypeBuilder<SmartPlayerBulletsPoolManager>& type);
};

// A list of bullets under an id, which nothing in the game uses.
class BulletPooler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BulletPooler>& type);

    std::string BulletID;
    std::vector<engine::Ref<BaseBulletScript>> BulletPool;

    void Initialize() {}
};
