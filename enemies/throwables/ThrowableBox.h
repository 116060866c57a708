#pragma once
// Hazards thrown on the mines' arc that burst where they land, with no armed phase: cars never set
// them off. The box hurts every car of its owner's target layers in its radius; the barrels leave a
// tar pool, slowing or burning. Each has its pool: the box's grows by ten, the barrels' one at a
// time and are found through the single-instance lookup.

#include <optional>
#include <vector>

#include "common/ObjectPooler.h"
#include "common/Singleton.h"
#include "enemies/mines/BaseMineScript.h"
#include "enemies/mines/MineKinds.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class ThrowableBox : public BaseMineScript {
public:
    static void Describe(engine::TypeBuilder<ThrowableBox>& type);

    using BaseMineScript::ExplodeMine;

    void TriggerEnterStep(engine::Collider& other) override { LandOn(other); }
    void StickToGround() override;
    // Every car of the owner's target layers within the radius, once per collider.
    void ExplodeMine();
};

class ThrowableBarrelScript : public TarMineScript {
public:
    static void Describe(engine::TypeBuilder<ThrowableBarrelScript>& type);

    using TarMineScript::ExplodeMine;

    void TriggerEnterStep(engine::Collider& other) override { LandOn(other); }
    void StickToGround() override;
    // The explosion's effect and a slowing tar pool; no damage of its own.
    void ExplodeMine();
};

class ThrowableFireBarrelScript : public FireMineScript {
public:
    static void Describe(engine::TypeBuilder<ThrowableFireBarrelScript>& type);

    using FireMineScript::ExplodeMine;

    void TriggerEnterStep(engine::Collider& other) override { LandOn(other); }
    void StickToGround() override;
    // The explosion's effect and a burning tar pool; no damage of its own.
    void ExplodeMine();
};

class ThrowableBoxPooler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ThrowableBoxPooler>& type);

    // Boxes made at the first frame, and added when none is free.
    static constexpr int kGrowth = 10;

    engine::Prefab ThrowableBoxPrefab;
    std::vector<engine::Ref<BaseMineScript>> BoxPool;  // in creation order

    // The registered pool; null, after "Mine pooler is null", when there is none.
    static ThrowableBoxPooler* Instance();

    void ThrowMine(const engine::Vec3& throwPosition, NewCarClass* ownerID, float radius, float damage,
                   const engine::Vec3& landPosition, float arcHeight);
    BaseMineScript* RequestBox();
    void GenerateBoxes(int amount);

    void WakeStep() override;
    void StartStep() override;
};

// A pool of one kind of barrel, reached through the single-instance lookup.
template <class Self, class Barrel>
class BarrelPool : public Brackwyn::Common::Instancer<Self> {
public:
    std::optional<Brackwyn::Common::ObjectPooler<Barrel>> pool;  // made at wake
    engine::Prefab prefab;

    void WakeStep() override { Hazards::MakeInAdvance(pool, prefab, this->Owner()); }

    // Makes the scene's pool of this kind from `poolTemplate` when it has none.
    static void EnsureFrom(const engine::Prefab& poolTemplate) {
        if (Self::Instance() == nullptr) {
            Hazards::CreatePool(poolTemplate);
        }
    }

    // A barrel of the pool thrown from `throwPosition`; null only when the template is broken.
    Barrel* ThrowBarrel(float damage, float radius, NewCarClass* thrower, const engine::Vec3& throwPosition,
                        const engine::Vec3& landPosition, float arcHeight) {
        Barrel* barrel = pool ? pool->GetObject() : nullptr;
        if (barrel != nullptr) {
            barrel->Owner().SetPosition(throwPosition);
            barrel->InitializeThrownMine(damage, radius, thrower, throwPosition, landPosition, arcHeight);
        }
        return barrel;
    }
};

class ThrowableBarrelPoolerScript : public BarrelPool<ThrowableBarrelPoolerScript, ThrowableBarrelScript> {
public:
    static void Describe(engine::TypeBuilder<ThrowableBarrelPoolerScript>& type);
};

class ThrowableFireBarrelPoolerScript
    : public BarrelPool<ThrowableFireBarrelPoolerScript, ThrowableFireBarrelScript> {
public:
    static void Describe(engine::TypeBuilder<ThrowableFireBarrelPoolerScript>& type);
};
