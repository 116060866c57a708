/*
 * Keeps and runs reusable tar pools that give cars a status. TarObjectsPooler registers itself at
 * wake, fills a normal and a burning list at start, and hands out an inactive pool, growing the
 * list when there is none. The user switches the pool on and calls one of the two
 * ActivateAnimation methods; from then on ActualTarScript reads the pool's burning flag, Damage
 * and OwnerScript at each trigger step. Switching the pool off runs DisableStep, which readies it
 * for its next user.
 */
#include "enemies/attachments/TarAttackScript.h"

#include "combat/cars/NewCarClass.h"
#include "common/GrowingPool.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"

namespace {

// Of the scale ActivateAnimation draws.
constexpr float kSmallestRandomScale = 3.0f;
constexpr float kLargestRandomScale = 9.0f;

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

}  // namespace

void TarAttackScript::ActivateAnimationWithoutRandomScale(float damage, NewCarClass* owner) {
    Damage = damage;
    OwnerScript = owner;
    Drop();
}

// Leaves Damage as it is, and replaces whatever scale the user set with a single draw for all
// three axes.
void TarAttackScript::ActivateAnimation(NewCarClass* owner) {
    OwnerScript = owner;
    Drop();
    Owner().SetLocalScale(engine::Vec3{engine::Random::Range(kSmallestRandomScale, kLargestRandomScale)});
}

void TarAttackScript::Drop() {
    if (AudioObjectScript* sound = Hazards::MatchSound()) {
        sound->PlayPitchedAudio(AudioType::WaterPlopSound, Owner().Position());
    }
    if (engine::Animator* animator = tarAnimator.Get()) {
        animator->SetBool("Drop", true);
    }
}

// The flag picks the status and the looping sound, Look only the appearance, so the two have to
// change together. A loop that is already playing is not switched.
void TarAttackScript::EnRage() {
    burning = true;
    Look(true);
}

void TarAttackScript::RemoveRage() {
    burning = false;
    Look(false);
}

// Writes each property for both kinds, so a pool can be turned either way; parts that are not set
// are passed over.
void TarAttackScript::Look(bool burningLook) {
    Show(smokeEffect, burningLook);
    Show(FireEffect, burningLook);
    if (engine::ParticleSystem* bubbles = TarBubbleEffect.Get()) {
        bubbles->colorOverLifetime = burningLook ? BurningTarPoolColor : NormalTarPoolColor;
    }
    if (engine::ParticleSystem* pops = TarBubblePopEffect.Get()) {
        pops->startColor = burningLook ? BurningTarBubblePopColor : NormalTarBubblePopColor;
    }
    if (engine::Renderer* puddle = PoolMaterial.Get()) {
        puddle->SetMaterial(burningLook ? BurningTarPoolMaterial : NormalTarPoolMaterial);
    }
}

void TarAttackScript::ActivateTarSound() {
    if (AudioObjectScript* sound = Hazards::MatchSound()) {
        sound->PlayLoopingAudio(burning ? AudioType::LoopingFire : AudioType::BubblingLiquid,
                                Owner().Position());
        loopedAudio = sound;
    }
}

// Undoes what one use leaves behind: the loop, a scale of up to 9 and the credited car. The
// burning flag stays, since it has to match the list the pool belongs to.
void TarAttackScript::DisableStep() {
    Hazards::StopLoop(loopedAudio);
    Owner().SetLocalScale(engine::Vec3{kRestingScale});
    OwnerScript.Reset();
}

void TarAttackScript::Describe(engine::TypeBuilder<TarAttackScript>& type) {
    type.Field("tarAnimator", &TarAttackScript::tarAnimator, engine::Required)
        .Field("smokeEffect", &TarAttackScript::smokeEffect)
        .Field("FireEffect", &TarAttackScript::FireEffect)
        .Field("PoolMaterial", &TarAttackScript::PoolMaterial)
        .Field("TarBubbleEffect", &TarAttackScript::TarBubbleEffect)
        .Field("TarBubblePopEffect", &TarAttackScript::TarBubblePopEffect)
        .Field("NormalTarPoolColor", &TarAttackScript::NormalTarPoolColor)
        .Field("NormalTarBubblePopColor", &TarAttackScript::NormalTarBubblePopColor)
        .Field("BurningTarPoolColor", &TarAttackScript::BurningTarPoolColor)
        .Field("BurningTarBubblePopColor", &TarAttackScript::BurningTarBubblePopColor)
        .Field("BurningTarPoolMaterial", &TarAttackScript::BurningTarPoolMaterial)
        .Field("NormalTarPoolMaterial", &TarAttackScript::NormalTarPoolMaterial)
        .Operation("ActivateTarSound", &TarAttackScript::ActivateTarSound);
}

void ActualTarScript::TriggerStayStep(engine::Collider& other) {
    const TarAttackScript* pool = tarParentScript.Get();
    engine::SceneObject& object = other.Owner();
    NewCarClass* car = object.GetComponent<NewCarClass>();
    // The car component and the layer are both looked for on the collider's own object, so a
    // collider on a child object without them has no effect.
    if (pool == nullptr || car == nullptr || !Hazards::OnLayer(object, "Player")) {
        return;
    }
    if (pool->burning) {
        // Burning is given for 0.05 seconds and asked for again while the car stays, so it needs
        // constant renewal; slowing is given for 5 seconds and can outlast the visit.
        car->ApplyStatusEffect(StatusNames::Burning, 0.05f, pool->Damage, pool->OwnerScript.Get());
    } else {
        car->ApplyStatusEffect(StatusNames::Slowed, 5.0f, pool->Damage, pool->OwnerScript.Get());
    }
}

void ActualTarScript::Describe(engine::TypeBuilder<ActualTarScript>& type) {
    type.Field("tarParentScript", &ActualTarScript::tarParentScript, engine::Required);
}

TarObjectsPooler* TarObjectsPooler::Instance() {
    return Hazards::Registration<TarObjectsPooler>::Get("Tar pool pooler is null");
}

void TarObjectsPooler::WakeStep() {
    Hazards::Registration<TarObjectsPooler>::Claim(*this);
}

void TarObjectsPooler::StartStep() {
    GenerateTarPools(kFirstCount);
    GenerateBurningTarPools(kFirstCount);
}

TarAttackScript* TarObjectsPooler::RequestTarPool() {
    return Request(NormalTarList, &TarObjectsPooler::GenerateTarPools);
}

TarAttackScript* TarObjectsPooler::RequestBurningTarPool() {
    return Request(BurningTarList, &TarObjectsPooler::GenerateBurningTarPools);
}

// The pool returned counts as free until the caller switches it on, so a second request before
// that can return the same one.
TarAttackScript* TarObjectsPooler::Request(std::vector<engine::Ref<TarAttackScript>>& list,
                                           void (TarObjectsPooler::*grow)(int)) {
    return GrowingPool::FirstFree(list, GrowingPool::IsInactive, [this, grow] { (this->*grow)(kGrowth); });
}

void TarObjectsPooler::GenerateTarPools(int count) {
    Generate(NormalTarList, count, false);
}

void TarObjectsPooler::GenerateBurningTarPools(int count) {
    Generate(BurningTarList, count, true);
}

void TarObjectsPooler::Generate(std::vector<engine::Ref<TarAttackScript>>& list, int count,
                                bool burningPools) {
    // Both kinds come from one prefab. Normal pools get no call to Look here, so the prefab itself
    // has to carry the normal appearance.
    GrowingPool::Grow<TarAttackScript>(list, tarPrefab, &Owner(), count,
                                       [burningPools](TarAttackScript& pool) {
                                           if (burningPools) {
                                               pool.EnRage();
                                           }
                                       });
}

void TarObjectsPooler::Describe(engine::TypeBuilder<TarObjectsPooler>& type) {
    type.Field("tarPrefab", &TarObjectsPooler::tarPrefab, engine::Required);
}
