/*
 * Runs the special attacks of a player's car. The base class plays the sound, collects the
 * colliders on the owner's target layer within the radius, and strikes their cars one a frame in a
 * sequence; the derived classes supply the visuals, the pools and the victims' death effects.
 * InitializeSpecialAttack has to come first, because without the owner no target is ever found.
 * damageEnemiesRoutine is the shared gate: while it runs, no second round of blows starts, and the
 * owner's death cancels it.
 */
#include "combat/specials/SpecialAttack.h"

#include <utility>

#include "combat/cars/GhostCarTest.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/PoolingManager.h"
#include "combat/specials/IceCreamSpecialPooler.h"
#include "combat/specials/RocketTest.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// An unset or destroyed reference is passed over, so a special can go without any of its visuals.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* live = object.Get()) {
        live->SetActive(active);
    }
}

// Switches the whole object that carries the particle system, not just the emission.
void SetActive(const engine::Ref<engine::ParticleSystem>& effect, bool active) {
    if (engine::ParticleSystem* live = effect.Get()) {
        live->Owner().SetActive(active);
    }
}

// The car a collected collider belongs to: the one on the collider's own object.
NewCarClass* CarOf(const engine::Ref<engine::Collider>& collider) {
    // Blows are spread over frames, so a collider collected earlier may be gone by now. That case
    // and a collider without a car both give null, which the callers skip.
    const engine::Collider* live = collider.Get();
    return live != nullptr ? live->Owner().GetComponent<NewCarClass>() : nullptr;
}

// Where the match's pools keep what a special makes on demand; the scene root outside a match.
engine::SceneObject* MatchPoolsObject() {
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    return pools != nullptr ? &pools->Owner() : nullptr;
}

}  // namespace

void SpecialAttack::InitializeSpecialAttack(NewPlayerCar& ownerScript) {
    // A second call would otherwise add the death callback again. Derived classes that test this
    // flag do so before calling the base, since the base sets it and a later test would skip their
    // own set-up.
    if (Initialized) {
        return;
    }
    OwnerScript = ownerScript;
    DisableRadiusVFX();
    Initialized = true;
    ownerScript.CallOnDeath.Add(this, &SpecialAttack::CancelDamageRoutine);
}

bool SpecialAttack::Shoot() {
    AudioManager* audio = AudioManager::Instance();
    if (NewPlayerCar* owner = OwnerScript.Get(); audio != nullptr && owner != nullptr) {
        audio->PlayInGameSFXOneShot(AudioType, owner->vehicleAudio.Get());
    }
    // The base shot is only a sound, so it reports that nothing was hit.
    return false;
}

bool SpecialAttack::FireAtTargetsInRange() {
    // The qualified call runs the base sound alone, never a derived Shoot. It comes before the
    // search, so the sound plays even when no one is in range and the answer is false.
    SpecialAttack::Shoot();
    SpecialTargets targets = TargetsInRange();
    if (targets.empty()) {
        return false;
    }
    ShowEffect();
    StartBlows(std::move(targets));
    return true;
}

SpecialTargets SpecialAttack::TargetsInRange() const {
    // The owner supplies the layer mask that decides who counts as a target, so without one the
    // list is empty.
    const NewPlayerCar* owner = OwnerScript.Get();
    if (owner == nullptr) {
        return {};
    }
    SpecialTargets targets;
    for (engine::Collider* collider :
         engine::PhysicsWorld::Get().OverlapSphere(Owner().Position(), radius, owner->TargetLayer)) {
        targets.emplace_back(*collider);
    }
    return targets;
}

void SpecialAttack::StartBlows(SpecialTargets targets) {
    // While a round is running, a new list is dropped, not queued; the targets already being
    // struck are unaffected.
    if (!damageEnemiesRoutine.Running()) {
        damageEnemiesRoutine = StartSequence(DamageAllEnemiesRoutine(std::move(targets)));
    }
}

void SpecialAttack::Strike(NewCarClass& victim) const {
    // The amount is negative and one point beyond the victim's base maximum: a car with a base of
    // 250 gets -251.
    victim.SpecialAttackDamageReducer(-(victim.BaseMaxHealth + 1.0f), DamageType::Special, OwnerScript.Get());
}

// Strikes the whole list within one call, without the pause between victims and without setting a
// death effect, unlike the sequence below.
void SpecialAttack::DamageAllEnemies(const SpecialTargets& enemyList) {
    for (const engine::Ref<engine::Collider>& collider : enemyList) {
        if (NewCarClass* car = CarOf(collider)) {
            Strike(*car);
        }
    }
}

// The blows without the sound or the visual, for an attack whose animation decides the moment of
// impact. It searches afresh, so cars count by where they are at that moment.
bool SpecialAttack::CallDamageAllEnemies() {
    SpecialTargets targets = TargetsInRange();
    if (targets.empty()) {
        return false;
    }
    StartBlows(std::move(targets));
    return true;
}

// The list is taken by value so that the sequence owns it across its pauses; the caller's list is
// gone by the second frame.
engine::Sequence SpecialAttack::DamageAllEnemiesRoutine(SpecialTargets enemyList) {
    for (const engine::Ref<engine::Collider>& collider : enemyList) {
        NewCarClass* car = CarOf(collider);
        if (car == nullptr) {
            // Skips the pause as well, so a collider that has gone costs no frame.
            continue;
        }
        // The effect id has to be on the car before the blow, since the blow may kill it. An empty
        // id leaves the car's own effect in place.
        if (std::string effect = VictimDeathEffectID(); !effect.empty()) {
            car->deathEffectID = std::move(effect);
        }
        Strike(*car);
        co_await engine::NextFrame();
    }
    // Opens the gate in StartBlows for the next shot.
    damageEnemiesRoutine.Reset();
}

// Bound to the owner's death at set-up. A stopped sequence never reaches its own last line, so the
// handle is cleared here, and the visual is hidden in case it was still showing.
void SpecialAttack::CancelDamageRoutine() {
    StopSequence(damageEnemiesRoutine);
    damageEnemiesRoutine.Reset();
    HideEffect();
}

void SpecialAttack::EnableRadiusVFX() {
    SetActive(radiusVFX, true);
}

void SpecialAttack::DisableRadiusVFX() {
    SetActive(radiusVFX, false);
}

// Several specials can register the same effect, as an id that already has a pool is left alone.
// Outside a match nothing is pooled, but the id is still returned.
std::string SpecialAttack::RegisterEffect(const engine::Prefab& effect) {
    if (::PoolingManager* pools = ::PoolingManager::OfMatch()) {
        pools->AddToVFXPoolWithPrefab(effect);
    }
    return VFXScript::IdOf(effect);
}

void SpecialAttackAcid::InitializeSpecialAttack(NewPlayerCar& ownerScript) {
    if (Initialized) {
        return;
    }
    SpecialAttack::InitializeSpecialAttack(ownerScript);
    ExplosionDeathID = RegisterEffect(SpecialAttackExplosionDeath);
}

void SpecialAttackAcid::ShowEffect() {
    SetActive(AcidSkullAnimation, true);
    SetActive(AcidAttackVFX, true);
}

void SpecialAttackAcid::HideEffect() {
    SetActive(AcidAttackVFX, false);
}

void SpecialAttackElectricRing::InitializeSpecialAttack(NewPlayerCar& ownerScript) {
    if (Initialized) {
        return;
    }
    SpecialAttack::InitializeSpecialAttack(ownerScript);
    ElectricDeathID = RegisterEffect(ElectricDeathExplosionVFX);
    // Hidden until a shot calls ShowEffect, whatever state the template was saved in.
    SetActive(ElectricRingVFX, false);
}

void SpecialAttackElectricRing::ShowEffect() {
    SetActive(ElectricRingVFX, true);
}

void SpecialAttackElectricRing::HideEffect() {
    SetActive(ElectricRingVFX, false);
}

void SpecialAttackFireRing::ShowEffect() {
    SetActive(FireRingVFX, true);
}

void SpecialAttackFireRing::HideEffect() {
    SetActive(FireRingVFX, false);
}

void SpecialAttackGhostCar::InitializeSpecialAttack(NewPlayerCar& ownerScript) {
    if (Initialized) {
        return;
    }
    SpecialAttack::InitializeSpecialAttack(ownerScript);
    GhostCarExplosionID = RegisterEffect(GhostCarDeathExplosionPrefab);
    // The ghost car's script gets its own copy of the id, so this must follow the registration
    // above.
    if (GhostCarTest* ghost = GhostCarScript.Get()) {
        ghost->GhostCarExplosionID = GhostCarExplosionID;
    }
    if (engine::SceneObject* ghostCar = GhostCarObject.Get()) {
        // The owner's layer is known only at run time, so the ghost car takes it over here.
        ghostCar->SetLayer(ownerScript.Owner().Layer());
    }
}

void SpecialAttackGhostCar::ShowEffect() {
    SetActive(GhostCarObject, true);
}

void SpecialAttackGhostCar::HideEffect() {
    SetActive(GhostCarObject, false);
}

void SpecialAttackIceCream::InitializeSpecialAttack(NewPlayerCar& ownerScript) {
    if (Initialized) {
        return;
    }
    SpecialAttack::InitializeSpecialAttack(ownerScript);
    IceCreamDeathID = RegisterEffect(IceCreamDeathExplosion);
    // The first ice-cream special to be set up makes the pool and later ones find it through
    // Instance, so several cars share one.
    if (IceCreamSpecialPooler::Instance() == nullptr) {
        engine::Instantiate(IceCreamPooler, MatchPoolsObject());
    }
}

void SpecialAttackIceCream::ShowEffect() {
    IceCreamSpecialPooler* pool = IceCreamSpecialPooler::Instance();
    engine::SceneObject* iceCream = pool != nullptr ? pool->RequestIceCream() : nullptr;
    if (iceCream != nullptr) {
        // The pool hands the copy over switched off, and switching it on is what marks it as
        // taken. The special keeps no reference to it, so cancelling the attack leaves the ice
        // cream where it was dropped.
        iceCream->SetActive(true);
        iceCream->SetPosition(Owner().Position());
    }
}

void SpecialAttackRockets::InitializeSpecialAttack(NewPlayerCar& ownerScript) {
    if (Initialized) {
        return;
    }
    SpecialAttack::InitializeSpecialAttack(ownerScript);
    if (SpecialAttackRocketPooler::Instance() == nullptr) {
        engine::Instantiate(RocketPrefabPooler, MatchPoolsObject());
    }
}

// Sends one rocket per target in place of direct blows, a frame apart: three cars in range get
// theirs on three successive frames. The damage comes later, from each rocket's own strike.
engine::Sequence SpecialAttackRockets::ShootAllRockets(SpecialTargets enemyList) {
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    // One sound covers the whole salvo, so it is played before the loop.
    if (pools != nullptr && pools->AudioObjectsPooler) {
        if (AudioObjectScript* sound = pools->AudioObjectsPooler->GetObject()) {
            sound->PlayPitchedAudio(AudioType::RocketsSpecial, Owner().Position());
        }
    }
    for (const engine::Ref<engine::Collider>& collider : enemyList) {
        NewCarClass* car = CarOf(collider);
        // The owner and the pool are looked up again on each pass, because either may be destroyed
        // during the pause between rockets.
        NewPlayerCar* owner = OwnerScript.Get();
        SpecialAttackRocketPooler* rockets = SpecialAttackRocketPooler::Instance();
        if (car != nullptr && owner != nullptr && rockets != nullptr) {
            if (RocketTest* rocket = rockets->RequestRocket()) {
                // AssignTarget uses the owner only for position and layer and does not store it,
                // so the car credited with the kill is set here.
                rocket->rocketOwner = owner;
                rocket->Owner().SetActive(true);
                rocket->AssignTarget(*car, *owner);
            }
        }
        co_await engine::NextFrame();
    }
    damageEnemiesRoutine.Reset();
}

void SpecialAttackShockWave::InitializeSpecialAttack(NewPlayerCar& ownerScript) {
    if (Initialized) {
        return;
    }
    SpecialAttack::InitializeSpecialAttack(ownerScript);
    SetActive(explosionAnimation, false);
}

void SpecialAttackShockWave::ShowEffect() {
    SetActive(explosionAnimation, true);
}

void SpecialAttackShockWave::HideEffect() {
    SetActive(explosionAnimation, false);
}

void SpecialAttackTireComet::InitializeSpecialAttack(NewPlayerCar& ownerScript) {
    // There is no flag test here because repeating the call does no harm: the base returns early
    // and an id that has a pool is not pooled twice.
    SpecialAttack::InitializeSpecialAttack(ownerScript);
    CometNovaID = RegisterEffect(CometNovaVFX);
}

bool SpecialAttackTireComet::Shoot() {
    SpecialAttack::Shoot();
    // The search only decides whether to attack. Its result is thrown away, as the blows search
    // again when the animation calls CallDamageAllEnemies.
    if (TargetsInRange().empty()) {
        return false;
    }
    if (engine::Animator* animator = CometAnimator.Get()) {
        animator->SetBool(kAttacking, true);
    }
    return true;
}

bool SpecialAttackTireComet::CallDamageAllEnemies() {
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    // The nova appears one unit above the comet even if every target has left the radius by then;
    // only the blows depend on finding someone.
    if (VFXScript* nova = pools != nullptr ? pools->RequestVFX(CometNovaID) : nullptr) {
        nova->Owner().SetPosition(Owner().Position() + engine::Vec3{0.0f, 1.0f, 0.0f});
    }
    return SpecialAttack::CallDamageAllEnemies();
}

void SpecialAttackTireComet::FinishedAnimation() {
    if (engine::Animator* animator = CometAnimator.Get()) {
        animator->SetBool(kAttacking, false);
    }
}

// Cancelling has no object to switch off here, so it ends the attack by clearing the animator's
// flag.
void SpecialAttackTireComet::HideEffect() {
    FinishedAnimation();
}

// The effect ids that RegisterEffect returns are not listed as fields here or in the derived
// classes, since set-up works them out from the templates.
void SpecialAttack::Describe(engine::TypeBuilder<SpecialAttack>& type) {
    type.Field("radiusVFX", &SpecialAttack::radiusVFX)
        .Field("radius", &SpecialAttack::radius, engine::Positive)
        .Field("AudioType", &SpecialAttack::AudioType);
}

// The visuals are left optional, as SetActive tolerates a missing one, while the template that
// RegisterEffect reads is required.
void SpecialAttackAcid::Describe(engine::TypeBuilder<SpecialAttackAcid>& type) {
    type.Base<SpecialAttack>()
        .Field("AcidSkullAnimation", &SpecialAttackAcid::AcidSkullAnimation)
        .Field("AcidAttackVFX", &SpecialAttackAcid::AcidAttackVFX)
        .Field("SpecialAttackExplosionDeath", &SpecialAttackAcid::SpecialAttackExplosionDeath,
               engine::Required);
}

void SpecialAttackElectricRing::Describe(engine::TypeBuilder<SpecialAttackElectricRing>& type) {
    type.Base<SpecialAttack>()
        .Field("ElectricRingVFX", &SpecialAttackElectricRing::ElectricRingVFX)
        .Field("ElectricDeathExplosionVFX", &SpecialAttackElectricRing::ElectricDeathExplosionVFX,
               engine::Required);
}

void SpecialAttackFireRing::Describe(engine::TypeBuilder<SpecialAttackFireRing>& type) {
    type.Base<SpecialAttack>().Field("FireRingVFX", &SpecialAttackFireRing::FireRingVFX);
}

void SpecialAttackGhostCar::Describe(engine::TypeBuilder<SpecialAttackGhostCar>& type) {
    type.Base<SpecialAttack>()
        .Field("GhostCarObject", &SpecialAttackGhostCar::GhostCarObject)
        .Field("GhostCarDeathExplosionPrefab", &SpecialAttackGhostCar::GhostCarDeathExplosionPrefab,
               engine::Required)
        .Field("GhostCarScript", &SpecialAttackGhostCar::GhostCarScript);
}

void SpecialAttackIceCream::Describe(engine::TypeBuilder<SpecialAttackIceCream>& type) {
    type.Base<SpecialAttack>()
        .Field("IceCreamPooler", &SpecialAttackIceCream::IceCreamPooler, engine::Required)
        .Field("IceCreamDeathExplosion", &SpecialAttackIceCream::IceCreamDeathExplosion, engine::Required);
}

void SpecialAttackRicochet::Describe(engine::TypeBuilder<SpecialAttackRicochet>& type) {
    type.Base<SpecialAttack>();
}

void SpecialAttackRockets::Describe(engine::TypeBuilder<SpecialAttackRockets>& type) {
    type.Base<SpecialAttack>().Field("RocketPrefabPooler", &SpecialAttackRockets::RocketPrefabPooler,
                                     engine::Required);
}

void SpecialAttackShockWave::Describe(engine::TypeBuilder<SpecialAttackShockWave>& type) {
    type.Base<SpecialAttack>().Field("explosionAnimation", &SpecialAttackShockWave::explosionAnimation);
}

// The animation reaches both operations by name, so renaming either string breaks the link without
// a compile error.
void SpecialAttackTireComet::Describe(engine::TypeBuilder<SpecialAttackTireComet>& type) {
    type.Base<SpecialAttack>()
        .Field("CometNovaVFX", &SpecialAttackTireComet::CometNovaVFX, engine::Required)
        .Field("CometAnimator", &SpecialAttackTireComet::CometAnimator)
        .Operation("FinishedAnimation", &SpecialAttackTireComet::FinishedAnimation);
    // The attack animation's event; what the blows answer is for callers in code.
    engine::OperationTable::Of<SpecialAttackTireComet>().Add(
        "CallDamageAllEnemies",
        [](engine::Component& comet) { static_cast<SpecialAttackTireComet&>(comet).CallDamageAllEnemies(); });
}
