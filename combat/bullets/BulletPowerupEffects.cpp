/*
 * Gives a player's bullet its special effects on a hit. The effects split over two calls: in
 * EnemyHit, bomb, lightning and fire add their harm to the struck car or those around it, and in
 * MovementBehaviour, pierce and bounce settle whether the bullet flies on. EnemyHit runs for every
 * power-up carried, but only the one with the highest priority gets to move the bullet. Counters
 * used up in flight are refilled in DisableStep, so that a pooled bullet starts its next shot with
 * full ones.
 */
#include "combat/bullets/BulletPowerupEffects.h"

#include <algorithm>
#include <limits>

#include "combat/bullets/BaseBulletScript.h"
#include "combat/cars/CarsInReach.h"
#include "combat/cars/NewCarClass.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/enemies/IBaseEnemyClass.h"

namespace {

constexpr float kPierceLoss = 0.25f;  // of the base damage, each car passed
constexpr float kBounceLoss = 0.5f;   // of the base damage, each bounce
constexpr float kChainShare = 0.5f;   // of the lightning damage, each chained car

// The bullet's damage lowered by `share` of its base damage, within 0 and the base.
void Weaken(BaseBulletScript& bullet, float share) {
    // The loss is a share of the base, not of what is left. From a base of 40, passing cars gives
    // 30, then 20, and two bounces bring it to 0.
    bullet.damage = std::clamp(bullet.damage - share * bullet.baseDamage, 0.0f, bullet.baseDamage);
}

engine::LayerMask TargetsOf(const BaseBulletScript& bullet) {
    const NewCarClass* owner = bullet.bulletOwner.Get();
    return owner != nullptr ? owner->TargetLayer : 0;
}

// The car other than `struck` within `radius` of it that is nearest to `from`; the first found on ties.
NewCarClass* NearestOtherCar(NewCarClass& struck, const engine::Vec3& from, float radius,
                             engine::LayerMask mask) {
    NewCarClass* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (NewCarClass* car : CarsInReach::InSphere(struck.Owner().Position(), radius, mask)) {
        // Squared distances order the cars just as real ones do, without a square root.
        const float distance = engine::SqrMagnitude(car->Owner().Position() - from);
        if (car != &struck && distance < nearestDistance) {
            nearest = car;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace

// Counts down before testing: with a PierceAmount of 3 the bullet passes two cars, and the third
// hit goes to the base class's move. With a base damage of 40 those three cars take 40, 30 and 20,
// because the hit's own damage has been dealt before this runs. While passing, the velocity is
// left alone, so the flight simply continues.
void PierceEffect::MovementBehaviour(NewCarClass& other) {
    BaseBulletScript* bullet = baseScript.Get();
    if (bullet == nullptr) {
        return;
    }
    --PierceAmount;
    Weaken(*bullet, kPierceLoss);
    if (PierceAmount <= 0) {
        PlayerBulletBehaviour::MovementBehaviour(other);
        return;
    }
    bullet->PlaceHitEffect(false);
}

void PierceEffect::DisableStep() {
    PierceAmount = DefaultPierceAmount;
}

void BounceEffect::MovementBehaviour(NewCarClass& other) {
    BaseBulletScript* bullet = baseScript.Get();
    if (bullet == nullptr) {
        return;
    }
    // Each hit refills the life, so the way to the next car isn't cut short by the time already
    // flown.
    bullet->lifeTimeTimer = bullet->lifeTimeValue;
    // The reach is measured around the struck car, but the choice among those cars goes by
    // distance from the bullet.
    NewCarClass* next = NearestOtherCar(other, bullet->Owner().Position(), kReach, TargetsOf(*bullet));
    if (next == nullptr) {
        // With no other car in reach the remaining bounces are forfeited, and the hit goes to the
        // base class's move.
        bounceAmount = 0;
        PlayerBulletBehaviour::MovementBehaviour(other);
        return;
    }
    bullet->Redirect(next->Owner().Position() - bullet->Owner().Position());
    --bounceAmount;
    Weaken(*bullet, kBounceLoss);
    // With a bounceAmount of 2 the first hit flies on to another car, and the second uses up the
    // count and goes to the base class's move.
    if (bounceAmount > 0) {
        bullet->PlaceHitEffect(false);
    } else {
        PlayerBulletBehaviour::MovementBehaviour(other);
    }
}

void BounceEffect::DisableStep() {
    bounceAmount = defaultBounceAmount;
}

// Only enemies take the blast, so in a versus match, where the other cars are opponents, it hurts no one.
void BombEffect::EnemyHit(NewCarClass& other) {
    const BaseBulletScript* bullet = baseScript.Get();
    // Only a car without health left explodes. This relies on the bullet's own damage having been
    // dealt before the power-ups are called.
    if (bullet == nullptr || other.MainHealth > 0.0f) {
        return;
    }
    const std::vector<NewCarClass*> around =
        CarsInReach::InSphere(other.Owner().Position(), kReach, TargetsOf(*bullet));
    CarsInReach::ShowEffectAt(VFXID, other.Owner().Position());
    // The blast scales with the struck car, not with the bullet: a BaseMaxHealth of 200 and a
    // modifier of 0.5 take 100 from each enemy around it.
    const float blast = other.BaseMaxHealth * damageModifier;
    for (NewCarClass* car : around) {
        if (car != &other && car->Owner().GetComponent<IBaseEnemyClass>() != nullptr) {
            car->ChangeHealth(-blast, DamageType::explosions, bullet->bulletOwner.Get(), false);
        }
    }
}

void NormalWeaponLightningEffect::EnemyHit(NewCarClass& other) {
    const BaseBulletScript* bullet = baseScript.Get();
    if (bullet == nullptr) {
        return;
    }
    // Refilled on every hit, so a bullet that pierces or bounces chains in full from each car it
    // strikes.
    HitCount = defaultHitCount;
    // Taken before the lightning, so a car it kills still passes the chain on.
    const std::vector<NewCarClass*> around =
        CarsInReach::InSphere(other.Owner().Position(), kReach, TargetsOf(*bullet));
    NewCarClass* owner = bullet->bulletOwner.Get();
    // With damage 40 and a modifier of 0.5 the struck car takes 20 and each chained car 10. The
    // bullet's current damage counts, so a weakened bullet gives weaker lightning.
    const float lightning = bullet->damage * damageModifier;
    other.ChangeHealth(-lightning, DamageType::Lightning, owner, false);
    CarsInReach::ShowEffectOver(VFXID, other);
    for (NewCarClass* car : around) {
        if (car == &other) {
            continue;
        }
        car->ChangeHealth(-kChainShare * lightning, DamageType::Lightning, owner, false);
        CarsInReach::ShowEffectOver(VFXID, *car);
        // Counted after the strike: a defaultHitCount of 3 reaches up to three other cars, and 0
        // would still reach one. Cars are taken in the order the search returned them, not by
        // distance.
        if (--HitCount <= 0) {
            break;
        }
    }
}

void NormalWeaponLightningEffect::DisableStep() {
    HitCount = defaultHitCount;
}

// The burn takes the bullet's damage as it stands at this hit. Pierce and bounce lower it only
// afterwards, so the loss shows in the burn of the next car.
void IgniteNormalWeaponEffect::EnemyHit(NewCarClass& other) {
    if (const BaseBulletScript* bullet = baseScript.Get()) {
        other.ApplyStatusEffect(StatusNames::Burning, duration, bullet->damage, bullet->bulletOwner.Get());
    }
}

void PierceEffect::Describe(engine::TypeBuilder<PierceEffect>& type) {
    type.Base<PlayerBulletBehaviour>()
        .Field("PierceAmount", &PierceEffect::PierceAmount)
        .Field("DefaultPierceAmount", &PierceEffect::DefaultPierceAmount);
}

void BounceEffect::Describe(engine::TypeBuilder<BounceEffect>& type) {
    type.Base<PlayerBulletBehaviour>()
        .Field("bounceAmount", &BounceEffect::bounceAmount)
        .Field("defaultBounceAmount", &BounceEffect::defaultBounceAmount);
}

void BombEffect::Describe(engine::TypeBuilder<BombEffect>& type) {
    type.Base<PlayerBulletBehaviour>()
        .Field("damageModifier", &BombEffect::damageModifier)
        .Field("VFXID", &BombEffect::VFXID);
}

void NormalWeaponLightningEffect::Describe(engine::TypeBuilder<NormalWeaponLightningEffect>& type) {
    type.Base<PlayerBulletBehaviour>()
        .Field("HitCount", &NormalWeaponLightningEffect::HitCount)
        .Field("defaultHitCount", &NormalWeaponLightningEffect::defaultHitCount)
        .Field("damageModifier", &NormalWeaponLightningEffect::damageModifier)
        .Field("VFXID", &NormalWeaponLightningEffect::VFXID);
}

// The duration is the effect's one number of its own, as the strength of the burn comes from the
// bullet.
void IgniteNormalWeaponEffect::Describe(engine::TypeBuilder<IgniteNormalWeaponEffect>& type) {
    type.Base<PlayerBulletBehaviour>().Field("duration", &IgniteNormalWeaponEffect::duration);
}
