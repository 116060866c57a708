/*
 * Lands thrown boxes and barrels, bursts them at once and supplies boxes from a growing pool. A
 * throw starts in ThrowMine, which gets a free box from RequestBox and hands it to MineLaying. On
 * landing, StickToGround settles the hazard, plays the sound, calls the class's own ExplodeMine
 * and then starts deactivation. The kinds differ in ExplodeMine: the box damages cars directly,
 * while the barrels create tar.
 */
#include "enemies/throwables/ThrowableBox.h"

#include "combat/cars/NewCarClass.h"
#include "common/GrowingPool.h"
#include "enemies/mines/MinePooler.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "interfaces/modes/IGameManager.h"

namespace {

// Of the ground ray a landed box or barrel settles by.
constexpr float kSettleRayHeight = 5.0f;
constexpr float kSettleLift = 0.2f;

void PlayBurst(const BaseMineScript& hazard) {
    if (AudioObjectScript* sound = Hazards::MatchSound()) {
        sound->PlayPitchedAudio(AudioType::Explosion1, hazard.Owner().Position());
    }
}

}  // namespace

void ThrowableBox::StickToGround() {
    // Grounded guards the whole landing: once it is set, a further call neither bursts the box nor
    // hurts anyone again.
    if (Grounded) {
        return;
    }
    engine::Log::Info("Sticking to ground", this);
    if (engine::RigidBody* body = RBody.Get()) {
        // A body left dynamic could go on moving after the landing, so it is stopped and made
        // kinematic before the box is settled.
        body->SetVelocity(engine::Vec3{0.0f});
        body->SetKinematic(true);
    }
    SettleOnGround(kSettleRayHeight, kSettleLift);
    ShowShadow(false);
    if (IGameManager::Instance() != nullptr) {
        PlayBurst(*this);
    }
    ExplodeMine();
    StartDeactivation();
}

void ThrowableBox::ExplodeMine() {
    BeginExplosion();
    // The explosion has already begun at this point, so a missing owner or game manager cancels
    // the damage but not the burst.
    NewCarClass* owner = OwnerOrReport("Throwable box does not have an owner");
    if (owner == nullptr || IGameManager::Instance() == nullptr) {
        return;
    }
    for (engine::Collider* collider : InRange()) {
        if (NewCarClass* car = collider->Owner().GetComponent<NewCarClass>()) {
            // ChangeHealth takes a signed change, hence the minus: a Damage of 20 is passed as
            // -20. A car for which InRange gives two colliders gets two such calls.
            car->ChangeHealth(-Damage, DamageType::Bullet, owner, false);
        }
    }
}

void ThrowableBox::Describe(engine::TypeBuilder<ThrowableBox>& type) {
    type.Base<BaseMineScript>();
}

void ThrowableBarrelScript::StickToGround() {
    if (Grounded) {
        return;
    }
    // Settling comes before PlayBurst, which reads the barrel's position for its sound, and before
    // the tar is created.
    SettleOnGround(kSettleRayHeight, kSettleLift);
    PlayBurst(*this);
    ExplodeMine();
    StartDeactivation();
}

void ThrowableBarrelScript::ExplodeMine() {
    BeginExplosion();
    CreateTar();
}

void ThrowableBarrelScript::Describe(engine::TypeBuilder<ThrowableBarrelScript>& type) {
    type.Base<TarMineScript>();
}

void ThrowableFireBarrelScript::StickToGround() {
    if (Grounded) {
        return;
    }
    SettleOnGround(kSettleRayHeight, kSettleLift);
    PlayBurst(*this);
    ExplodeMine();
    StartDeactivation();
}

void ThrowableFireBarrelScript::ExplodeMine() {
    BeginExplosion();
    CreateFireTar();
}

void ThrowableFireBarrelScript::Describe(engine::TypeBuilder<ThrowableFireBarrelScript>& type) {
    type.Base<FireMineScript>();
}

ThrowableBoxPooler* ThrowableBoxPooler::Instance() {
    return Hazards::Registration<ThrowableBoxPooler>::Get("Mine pooler is null");
}

void ThrowableBoxPooler::ThrowMine(const engine::Vec3& throwPosition, NewCarClass* ownerID, float radius,
                                   float damage, const engine::Vec3& landPosition, float arcHeight) {
    // When no box can be had, the throw is dropped silently.
    if (BaseMineScript* box = RequestBox()) {
        MineLaying::Throw(*box, throwPosition, ownerID, radius, damage, landPosition, arcHeight);
    }
}

BaseMineScript* ThrowableBoxPooler::RequestBox() {
    // An inactive box counts as free. With ten boxes all active, the next request asks for ten
    // more through the callback.
    return GrowingPool::FirstFree(BoxPool, GrowingPool::IsInactive, [this] { GenerateBoxes(kGrowth); });
}

void ThrowableBoxPooler::GenerateBoxes(int amount) {
    GrowingPool::Grow(BoxPool, ThrowableBoxPrefab, &Owner(), amount);
}

void ThrowableBoxPooler::WakeStep() {
    // The pool is registered at wake but filled in StartStep. A throw between the two finds an
    // empty list and makes RequestBox grow it.
    Hazards::Registration<ThrowableBoxPooler>::Claim(*this);
}

void ThrowableBoxPooler::StartStep() {
    GenerateBoxes(kGrowth);
}

void ThrowableBoxPooler::Describe(engine::TypeBuilder<ThrowableBoxPooler>& type) {
    type.Field("ThrowableBoxPrefab", &ThrowableBoxPooler::ThrowableBoxPrefab, engine::Required);
}

void ThrowableBarrelPoolerScript::Describe(engine::TypeBuilder<ThrowableBarrelPoolerScript>& type) {
    // The prefab field itself belongs to BarrelPool. Each kind registers it under a name of its
    // own, so content must use that name and not "prefab".
    type.Field("ThrowableBarrelPrefab", &ThrowableBarrelPoolerScript::prefab, engine::Required);
}

void ThrowableFireBarrelPoolerScript::Describe(engine::TypeBuilder<ThrowableFireBarrelPoolerScript>& type) {
    type.Field("ThrowableFireBarrelPrefab", &ThrowableFireBarrelPoolerScript::prefab, engine::Required);
}
