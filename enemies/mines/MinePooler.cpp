/*
 * Hands out mines and count-down blasts from pools and puts the mines into the scene. A request
 * goes from LayMine or ThrowMine to RequestMine, which finds a free mine or grows the list, and
 * then to MineLaying, which switches the mine on, positions it and initialises it last. The two
 * mine poolers claim their registration at wake and fill their lists in StartStep, so Instance can
 * find one only after its wake. The blasts come from a pool of another type that is prepared at
 * wake.
 */
#include "enemies/mines/MinePooler.h"

#include "common/GrowingPool.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// Of the ray a laid mine is dropped onto the ground by.
constexpr float kLayRayHeight = 10.0f;
// Measured from the raised start, so the ray reaches 90 units below the asked position: for a
// height of 3 it runs from 13 down to -87.
constexpr float kLayRayLength = 100.0f;
constexpr float kLayLift = 0.25f;
// A world height, not an offset from the asked position.
constexpr float kHeightWithoutGround = 0.5f;

constexpr const char* kMissingPool = "Mine pooler is null";

}  // namespace

namespace MineLaying {

// Sets the position twice: first as asked, then corrected by the ray. The ray is vertical, so only
// the height changes: asked for at height 2 over ground at 0, the mine ends at 0.25.
void Lay(BaseMineScript& mine, const engine::Vec3& position, NewCarClass* owner, float radius, float damage) {
    engine::SceneObject& object = mine.Owner();
    object.SetActive(true);
    object.SetPosition(position);
    const engine::LayerMask ground = engine::Engine::Get().Layers().Mask({"Ground"});
    // Starting above the asked position lets a point slightly under the surface still find it:
    // height -1 under ground at 0 starts at 9 and hits.
    if (const auto hit = engine::PhysicsWorld::Get().Raycast(position + engine::axis::Up * kLayRayHeight,
                                                             -engine::axis::Up, kLayRayLength, ground)) {
        object.SetPosition(hit->point + engine::axis::Up * kLayLift);
    } else {
        // The asked height is dropped here: (4, 20, 7) becomes (4, 0.5, 7).
        object.SetPosition({position.x, kHeightWithoutGround, position.z});
    }
    // Comes after the final position is set. The mine takes damage before radius, the reverse of
    // this function's order, and as both are floats a swap would compile unnoticed.
    mine.InitializePlacedMine(damage, radius, owner);
}

// Casts no ray: the mine starts exactly at throwPosition, and the landing point and arc height are
// passed on to it unchanged.
void Throw(BaseMineScript& mine, const engine::Vec3& throwPosition, NewCarClass* owner, float radius,
           float damage, const engine::Vec3& landPosition, float arcHeight) {
    mine.Owner().SetActive(true);
    mine.Owner().SetPosition(throwPosition);
    mine.InitializeThrownMine(damage, radius, owner, throwPosition, landPosition, arcHeight);
}

}  // namespace MineLaying

MinePooler* MinePooler::Instance() {
    return Hazards::Registration<MinePooler>::Get(kMissingPool);
}

// When no mine can be had, nothing is laid and the caller gets no sign of it.
void MinePooler::LayMine(const engine::Vec3& position, NewCarClass* ownerScript, float radius, float damage) {
    if (BaseMineScript* mine = RequestMine()) {
        MineLaying::Lay(*mine, position, ownerScript, radius, damage);
    }
}

void MinePooler::ThrowMine(const engine::Vec3& throwPosition, NewCarClass* ownerID, float radius,
                           float damage, const engine::Vec3& landPosition, float arcHeight) {
    if (BaseMineScript* mine = RequestMine()) {
        MineLaying::Throw(*mine, throwPosition, ownerID, radius, damage, landPosition, arcHeight);
    }
}

BaseMineScript* MinePooler::RequestMine() {
    return GrowingPool::FirstFree(MinePool, GrowingPool::IsInactive, [this] { GenerateMines(kGrowth); });
}

void MinePooler::GenerateMines(int amount) {
    GrowingPool::Grow(MinePool, MinePrefab, &Owner(), amount);
}

void MinePooler::WakeStep() {
    Hazards::Registration<MinePooler>::Claim(*this);
}

void MinePooler::StartStep() {
    GenerateMines(kGrowth);
}

void MinePooler::Describe(engine::TypeBuilder<MinePooler>& type) {
    type.Field("MinePrefab", &MinePooler::MinePrefab, engine::Required);
}

RandomMinePoolerScript* RandomMinePoolerScript::Instance() {
    return Hazards::Registration<RandomMinePoolerScript>::Get(kMissingPool);
}

// The drawn number is cast straight to a kind, so the kinds must be numbered from 0 without gaps.
// The loops in WakeStep and StartStep rely on the same numbering.
MineType RandomMinePoolerScript::RandomType() {
    return static_cast<MineType>(engine::Random::Range(0, kMineTypeCount));
}

// The kind is drawn before the pool is asked, so a free mine of another kind is not used in its
// place; the drawn kind's list grows instead.
void RandomMinePoolerScript::LayMine(const engine::Vec3& position, NewCarClass* ownerID, float radius,
                                     float damage) {
    LayMine(position, ownerID, radius, damage, RandomType());
}

void RandomMinePoolerScript::LayMine(const engine::Vec3& position, NewCarClass* ownerID, float radius,
                                     float damage, MineType type) {
    if (BaseMineScript* mine = RequestMine(type)) {
        MineLaying::Lay(*mine, position, ownerID, radius, damage);
    }
}

void RandomMinePoolerScript::ThrowMine(const engine::Vec3& throwPosition, NewCarClass* ownerID, float radius,
                                       float damage, const engine::Vec3& landPosition, float arcHeight) {
    ThrowMine(throwPosition, ownerID, radius, damage, RandomType(), landPosition, arcHeight);
}

void RandomMinePoolerScript::ThrowMine(const engine::Vec3& throwPosition, NewCarClass* ownerID, float radius,
                                       float damage, MineType type, const engine::Vec3& landPosition,
                                       float arcHeight) {
    if (BaseMineScript* mine = RequestMine(type)) {
        MineLaying::Throw(*mine, throwPosition, ownerID, radius, damage, landPosition, arcHeight);
    }
}

// Indexing the map makes an empty list for a kind that has none yet. The list reference stays
// valid while the callback grows it, because a std::map does not move its values when keys are
// added.
BaseMineScript* RandomMinePoolerScript::RequestMine(MineType mineType) {
    return GrowingPool::FirstFree(minePools[mineType], GrowingPool::IsInactive,
                                  [this, mineType] { GenerateMines(kGrowth, mineType); });
}

// The kind's number is the index of its template, so the order of MineType and of the content must
// agree. A number outside the array throws from at().
void RandomMinePoolerScript::GenerateMines(int amount, MineType mineType) {
    GrowingPool::Grow(minePools[mineType], MinePrefabs.at(static_cast<std::size_t>(mineType)), &Owner(),
                      amount);
}

void RandomMinePoolerScript::WakeStep() {
    // After a refused claim mineTypeCount keeps its 0, so the loop in StartStep makes no mines for
    // this copy.
    if (!Hazards::Registration<RandomMinePoolerScript>::Claim(*this)) {
        return;
    }
    mineTypeCount = kMineTypeCount;
    for (int kind = 0; kind < mineTypeCount; ++kind) {
        // Indexing also creates the entry, so from here on each kind has a list, even if empty.
        minePools[static_cast<MineType>(kind)].clear();
    }
}

void RandomMinePoolerScript::StartStep() {
    for (int kind = 0; kind < mineTypeCount; ++kind) {
        GenerateMines(kGrowth, static_cast<MineType>(kind));
    }
}

void RandomMinePoolerScript::Describe(engine::TypeBuilder<RandomMinePoolerScript>& type) {
    type.Field("MinePrefabs", &RandomMinePoolerScript::MinePrefabs);
}

void CountDownExplosionPooler::WakeStep() {
    Hazards::MakeInAdvance(explosionPool, explosionPrefab, Owner());
}

// Gives null when the pool was not made at wake or has nothing to give. The blast gets its damage,
// radius and owner before its animation is started.
ExplosionScript* CountDownExplosionPooler::RequestExplosion(float damage, float radius,
                                                            NewCarClass* explosionOwner) {
    ExplosionScript* explosion = explosionPool ? explosionPool->GetObject() : nullptr;
    if (explosion != nullptr) {
        explosion->Initialize(damage, radius, explosionOwner);
        explosion->EnableAnimation();
    }
    return explosion;
}

void CountDownExplosionPooler::Describe(engine::TypeBuilder<CountDownExplosionPooler>& type) {
    type.Field("explosionPrefab", &CountDownExplosionPooler::explosionPrefab, engine::Required);
}
