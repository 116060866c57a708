/*
 * Gives the special mines their own explosions. Fire and tar mines make sure on waking that the
 * scene has a tar pooler, then run the base explosion and leave a pool behind, burning or not.
 * Paralysis and heal mines replace the base explosion: they begin it themselves and act on a
 * single car, which needs a living owner.
 */
#include "enemies/mines/MineKinds.h"

#include "combat/cars/NewCarClass.h"
#include "enemies/attachments/TarAttackScript.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"

namespace {

// A tar pool's scale per unit of the radius of what left it.
constexpr float kTarPoolScale = 1.5f;

// Fire and tar mines share one pooler, so the first of them to wake supplies the template and
// later ones find it in place.
void EnsureTarPools(const engine::Prefab& poolTemplate) {
    if (TarObjectsPooler::Instance() == nullptr) {
        Hazards::CreatePool(poolTemplate);
    }
}

// A tar pool of the scene's pool placed at the mine, scaled by its radius and dropped.
void LeaveTarPool(const BaseMineScript& mine, bool burning) {
    TarObjectsPooler* pools = TarObjectsPooler::Instance();
    if (pools == nullptr) {
        return;
    }
    TarAttackScript* pool = burning ? pools->RequestBurningTarPool() : pools->RequestTarPool();
    if (pool == nullptr) {
        return;
    }
    pool->Owner().SetActive(true);
    pool->Owner().SetPosition(mine.Owner().Position());
    // A mine of radius 4 leaves a pool at scale 6 on each axis. The size is set before the
    // animation starts.
    pool->Owner().SetLocalScale(engine::Vec3{kTarPoolScale * mine.Radius});
    pool->ActivateAnimationWithoutRandomScale(mine.Damage, mine.OwnerScript.Get());
}

}  // namespace

void FireMineScript::WakeStep() {
    EnsureTarPools(tarAttackPoolerPrefab);
}

void FireMineScript::ExplodeMine(NewCarClass* target) {
    BaseMineScript::ExplodeMine(target);
    // The base explosion has to run first, as Target holds the car it found in range. With none
    // there is no burning, but the fire pool is still left.
    if (NewCarClass* car = Target.Get()) {
        car->ApplyStatusEffect(StatusNames::Burning, 0.5f, Damage, OwnerScript.Get());
    }
    CreateFireTar();
}

void FireMineScript::CreateFireTar() {
    LeaveTarPool(*this, true);
}

void FireMineScript::Describe(engine::TypeBuilder<FireMineScript>& type) {
    type.Base<BaseMineScript>().Field("tarAttackPoolerPrefab", &FireMineScript::tarAttackPoolerPrefab,
                                      engine::Required);
}

void TarMineScript::WakeStep() {
    EnsureTarPools(tarAttackPoolerPrefab);
}

void TarMineScript::ExplodeMine(NewCarClass* target) {
    BaseMineScript::ExplodeMine(target);
    CreateTar();
}

void TarMineScript::CreateTar() {
    LeaveTarPool(*this, false);
}

void TarMineScript::Describe(engine::TypeBuilder<TarMineScript>& type) {
    type.Base<BaseMineScript>().Field("tarAttackPoolerPrefab", &TarMineScript::tarAttackPoolerPrefab,
                                      engine::Required);
}

void ParalysisMineScript::ExplodeMine(NewCarClass* target) {
    BeginExplosion();
    NewCarClass* owner = OwnerOrReport("Paralysis mine does not have an owner, wew");
    NewCarClass* car = owner != nullptr ? LoneTarget(target) : nullptr;
    // Null without an owner, or when the radius holds several target colliders: the explosion
    // shows and nobody is hurt or paralysed.
    if (car == nullptr) {
        return;
    }
    car->ChangeHealth(-Damage, DamageType::Lightning, owner, false);
    car->ApplyStatusEffect(StatusNames::Paralyzed, 5.0f, Damage, owner);
}

void ParalysisMineScript::Describe(engine::TypeBuilder<ParalysisMineScript>& type) {
    type.Base<BaseMineScript>();
}

void HealMineScript::ExplodeMine(NewCarClass* target) {
    BeginExplosion();
    NewCarClass* owner = OwnerOrReport("Healing mine does not have an owner, :|");
    NewCarClass* car = owner != nullptr ? LoneTarget(target) : nullptr;
    if (car != nullptr) {
        // Positive, so it adds health, where the paralysis mine passes its damage negated.
        car->ChangeHealth(kHealShare * Damage, DamageType::Healing, owner, false);
    }
}

void HealMineScript::Describe(engine::TypeBuilder<HealMineScript>& type) {
    type.Base<BaseMineScript>();
}
