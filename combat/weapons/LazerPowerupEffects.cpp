/*
 * Turns the damage ticks of a laser beam into extra effects on the car being hit. Each tick effect
 * goes from its component to the beam and from there to the weapon, which supplies the damage, the
 * owner to credit and the layers to search, and it does nothing when that chain is broken. Fire,
 * blast and lightning finish their work within the call. The bounce instead keeps state between
 * calls: ticks name the car to follow, the frame step aims a second beam from it, and losing
 * either end hides that beam until another tick.
 */
#include "combat/weapons/LazerPowerupEffects.h"

#include "combat/cars/CarsInReach.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/weapons/LazerBehaviourScript.h"
#include "combat/weapons/LazerWeaponScript.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace {

// The weapon of the beam a component sits on; null before the component starts.
LazerWeaponScript* WeaponOf(const LazerPowerUpBehaviour& component) {
    const LazerBehaviourScript* beam = component.originalLazerScript.Get();
    return beam != nullptr ? beam->laserParentScript.Get() : nullptr;
}

// An owner that is gone gives an empty mask, which names no layer to search.
engine::LayerMask TargetsOf(const LazerWeaponScript& weapon) {
    const NewPlayerCar* owner = weapon.WeaponOwner.Get();
    return owner != nullptr ? owner->TargetLayer : 0;
}

}  // namespace

void LazerIgniteEffect::ActivatePowerUpEffect(NewCarClass& enemyScript) {
    if (const LazerWeaponScript* weapon = WeaponOf(*this)) {
        enemyScript.ApplyStatusEffect(StatusNames::Burning, duration, weapon->CurrentDamage(),
                                      weapon->WeaponOwner.Get());
    }
}

// Called for ticks on living cars too, so the health test lets only a car with nothing left set
// off the blast.
void LazerBombEffect::ActivatePowerUpEffect(NewCarClass& enemyScript) {
    const LazerWeaponScript* weapon = WeaponOf(*this);
    if (weapon == nullptr || enemyScript.MainHealth > 0.0f) {
        return;
    }
    const std::vector<NewCarClass*> around =
        CarsInReach::InSphere(enemyScript.Owner().Position(), kReach, TargetsOf(*weapon));
    CarsInReach::ShowEffectAt(VFXID, enemyScript.Owner().Position());
    // The blast scales with the dead car's size, not the weapon's damage: a maximum health of 200
    // and a modifier of 0.25 take 50 from each car around it.
    const float blast = enemyScript.BaseMaxHealth * damageModifier;
    for (NewCarClass* car : around) {
        if (car != &enemyScript) {
            car->ChangeHealth(-blast, DamageType::Fire, weapon->WeaponOwner.Get(), false);
        }
    }
}

void LazerLightningEffect::ActivatePowerUpEffect(NewCarClass& enemyScript) {
    const LazerWeaponScript* weapon = WeaponOf(*this);
    if (weapon == nullptr) {
        return;
    }
    // Refilled on entry because a chain that runs out of cars leaves the loop with the count only
    // partly used.
    HitCount = DefaultHitCount;
    const std::vector<NewCarClass*> around =
        CarsInReach::InSphere(enemyScript.Owner().Position(), kReach, TargetsOf(*weapon));
    NewPlayerCar* owner = weapon->WeaponOwner.Get();
    const float lightning = weapon->CurrentDamage() * damageModifier;
    enemyScript.ChangeHealth(-lightning, DamageType::Lightning, owner, false);
    CarsInReach::ShowEffectOver(VFXID, enemyScript);
    for (NewCarClass* car : around) {
        // The ticked car was struck above and does not use up the count.
        if (car == &enemyScript) {
            continue;
        }
        car->ChangeHealth(-lightning, DamageType::Lightning, owner, false);
        CarsInReach::ShowEffectOver(VFXID, *car);
        // With DefaultHitCount 3 the count falls 2, 1, 0 and the loop ends after the third other
        // car. Cars are taken in the order the search returns them, and each takes the full
        // amount.
        if (--HitCount <= 0) {
            HitCount = DefaultHitCount;
            break;
        }
    }
}

void LazerBounceEffect::StartStep() {
    LazerPowerUpBehaviour::StartStep();
    endOfLazer = true;
    LazerBehaviourScript* beam = originalLazerScript.Get();
    LazerWeaponScript* weapon = Weapon();
    if (beam == nullptr || weapon == nullptr || !weapon->actualScriptable) {
        return;
    }
    // Made from the asset's prefab, not from the weapon's template beam, so the power-up
    // components added to the template, this one among them, are not carried over to the second
    // beam.
    if (engine::SceneObject* second = engine::Instantiate(weapon->actualScriptable->bulletPrefab)) {
        second->SetLayer(weapon->Owner().Layer());
        second->SetName(Owner().Name() + "Bounced");
        localLazer = second->GetComponent<LazerBehaviourScript>();
        if (localLazer) {
            localLazer->laserParentScript = weapon;
        }
    }
    beam->callOnRemoveEnemy.Add(this, &LazerBounceEffect::OnEnemyRemoved);
    // The new beam stays hidden until a tick supplies a car to start from.
    Hide();
}

LazerWeaponScript* LazerBounceEffect::Weapon() const {
    return WeaponOf(*this);
}

// Each tick renews the car to follow, but the second beam is switched on only when it was hidden.
// FrameStep then places it.
void LazerBounceEffect::ActivatePowerUpEffect(NewCarClass& enemyScript) {
    enemyToFollow = enemyScript;
    if (!active && localLazer) {
        active = true;
        localLazer->Owner().SetActive(true);
    }
}

// Aims the second beam anew each frame, since both cars move. Any missing part hides it, and as
// Hide also forgets the followed car, only a later tick can bring the beam back.
void LazerBounceEffect::FrameStep() {
    NewCarClass* followed = enemyToFollow.Get();
    LazerBehaviourScript* second = localLazer.Get();
    const LazerWeaponScript* weapon = Weapon();
    if (followed == nullptr || !active || second == nullptr || weapon == nullptr) {
        Hide();
        return;
    }
    const engine::Vec3 from = followed->Owner().Position();
    NewCarClass* onward = nullptr;
    for (NewCarClass* car : CarsInReach::InSphere(from, weapon->BaseLength, TargetsOf(*weapon))) {
        // The first other car in the search result is taken, with no comparison of distances.
        if (car != followed) {
            onward = car;
            break;
        }
    }
    if (onward == nullptr) {
        Hide();
        return;
    }
    second->Owner().SetPosition(from);
    second->Owner().SetForward(onward->Owner().Position() - from);
}

// Only the loss of the followed car matters; other cars may leave the first beam without
// disturbing the second.
void LazerBounceEffect::OnEnemyRemoved(NewCarClass* enemy) {
    if (enemy != nullptr && enemy == enemyToFollow.Get()) {
        Hide();
    }
}

void LazerBounceEffect::Hide() {
    active = false;
    enemyToFollow.Reset();
    if (LazerBehaviourScript* second = localLazer.Get()) {
        second->Owner().SetActive(false);
    }
}

// Leaves the beam's event so that it cannot call a component that is gone, then destroys the
// second beam, which belongs to this component. Either object may already have gone before it.
void LazerBounceEffect::DestroyStep() {
    if (LazerBehaviourScript* beam = originalLazerScript.Get()) {
        beam->callOnRemoveEnemy.Remove(this, &LazerBounceEffect::OnEnemyRemoved);
    }
    if (LazerBehaviourScript* second = localLazer.Get()) {
        engine::Destroy(second->Owner());
    }
}

void LazerIgniteEffect::Describe(engine::TypeBuilder<LazerIgniteEffect>& type) {
    type.Base<LazerPowerUpBehaviour>().Field("duration", &LazerIgniteEffect::duration);
}

void LazerBombEffect::Describe(engine::TypeBuilder<LazerBombEffect>& type) {
    type.Base<LazerPowerUpBehaviour>()
        .Field("damageModifier", &LazerBombEffect::damageModifier)
        .Field("VFXID", &LazerBombEffect::VFXID);
}

void LazerLightningEffect::Describe(engine::TypeBuilder<LazerLightningEffect>& type) {
    type.Base<LazerPowerUpBehaviour>()
        .Field("HitCount", &LazerLightningEffect::HitCount)
        .Field("DefaultHitCount", &LazerLightningEffect::DefaultHitCount)
        .Field("damageModifier", &LazerLightningEffect::damageModifier)
        .Field("VFXID", &LazerLightningEffect::VFXID);
}

// The followed car and the second beam are not registered: StartStep and the ticks fill them in.
void LazerBounceEffect::Describe(engine::TypeBuilder<LazerBounceEffect>& type) {
    type.Base<LazerPowerUpBehaviour>().Field("active", &LazerBounceEffect::active);
}
