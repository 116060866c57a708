#pragma once
// The scene's mine pools: MinePooler (one template; the mine enemy and the nesting-doll boss),
// RandomMinePoolerScript (one template and one list per mine kind; the mine mini-boss) and
// CountDownExplosionPooler (the rocket boss's count-down blasts). The mine-laying enemies make the
// first two from their asset's template when the scene has none. Pools grow and never shrink.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/bullets/ExplosionScript.h"
#include "common/ObjectPooler.h"
#include "common/Singleton.h"
#include "enemies/mines/BaseMineScript.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class NewCarClass;

namespace MineLaying {

// Switches the mine on at `position` dropped onto the "Ground" layer below it (0.25 over the ground,
// or at height 0.5 when there is none) and places it; it arms when it touches the ground.
void Lay(BaseMineScript& mine, const engine::Vec3& position, NewCarClass* owner, float radius, float damage);
// Switches the mine on at `throwPosition` and throws it toward `landPosition`.
void Throw(BaseMineScript& mine, const engine::Vec3& throwPosition, NewCarClass* owner, float radius,
           float damage, const engine::Vec3& landPosition, float arcHeight);

}  // namespace MineLaying

class MinePooler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MinePooler>& type);

    // Mines made at the first frame, and added when none is free.
    static constexpr int kGrowth = 10;

    engine::Prefab MinePrefab;
    std::vector<engine::Ref<BaseMineScript>> MinePool;  // in creation order

    // The registered pool; null, after "Mine pooler is null", when there is none.
    static MinePooler* Instance();

    void LayMine(const engine::Vec3& position, NewCarClass* ownerScript, float radius, float damage);
    void ThrowMine(const engine::Vec3& throwPosition, NewCarClass* ownerID, float radius, float damage,
                   const engine::Vec3& landPosition, float arcHeight);
    BaseMineScript* RequestMine();
    void GenerateMines(int amount);

    void WakeStep() override;
    void StartStep() override;
};

class RandomMinePoolerScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RandomMinePoolerScript>& type);

    // Mines of each kind made at the first frame, and added when none of a kind is free.
    static constexpr int kGrowth = 5;

    // One per mine kind, in MineType order: content with another count fails the load.
    std::array<engine::Prefab, kMineTypeCount> MinePrefabs;
    std::map<MineType, std::vector<engine::Ref<BaseMineScript>>> minePools;
    int mineTypeCount = 0;

    static RandomMinePoolerScript* Instance();

    // A mine of a kind drawn from the engine's random source.
    void LayMine(const engine::Vec3& position, NewCarClass* ownerID, float radius, float damage);
    void LayMine(const engine::Vec3& position, NewCarClass* ownerID, float radius, float damage,
                 MineType type);
    void ThrowMine(const engine::Vec3& throwPosition, NewCarClass* ownerID, float radius, float damage,
                   const engine::Vec3& landPosition, float arcHeight);
    void ThrowMine(const engine::Vec3& throwPosition, NewCarClass* ownerID, float radius, float damage,
                   MineType type, const engine::Vec3& landPosition, float arcHeight);
    BaseMineScript* RequestMine(MineType mineType);
    void GenerateMines(int amount, MineType mineType);

    void WakeStep() override;
    void StartStep() override;

    // A kind drawn from the engine's random source.
    static MineType RandomType();
};

class CountDownExplosionPooler : public Brackwyn::Common::Instancer<CountDownExplosionPooler> {
public:
    static void Describe(engine::TypeBuilder<CountDownExplosionPooler>& type);

    std::optional<Brackwyn::Common::ObjectPooler<ExplosionScript>> explosionPool;  // made at wake
    engine::Prefab explosionPrefab;

    void WakeStep() override;
    // A blast of the pool, set up and counting down; null only when the template is broken.
    ExplosionScript* RequestExplosion(float damage, float radius, NewCarClass* explosionOwner);
};
