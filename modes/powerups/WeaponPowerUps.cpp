/*
 * Gives the car's weapon new effects by changing its template bullet or template beam.
 * WeaponPowerUp::ActivatePowerUp chooses the bullet or the laser handler from the equipped weapon;
 * the handler typically adds an effect component on the first pick, raises that component's
 * numbers on later ones, and then calls UpdateBullet on the weapon. Laser pierce and the
 * boomerang's longer beam are kept on the weapon itself instead. The fire trail skips the weapon
 * altogether and lives on the car.
 */
#include "modes/powerups/WeaponPowerUps.h"

#include <typeinfo>

#include "combat/bullets/BaseBulletScript.h"
#include "combat/bullets/BulletMovementBehaviour.h"
#include "combat/bullets/BulletPowerupEffects.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/weapons/LazerPowerupEffects.h"
#include "combat/weapons/LazerWeaponScript.h"
#include "combat/weapons/NormalWeaponScript.h"
#include "combat/weapons/WeaponScriptable.h"
#include "enemies/attachments/FireTrailComponent.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"

namespace {

// A behaviour may ask only for its own asset class, since a wrong one would not be caught at run
// time.
template <class Asset>
const Asset& DataOf(const PowerUpBehaviour& behaviour) {
    return static_cast<const Asset&>(*behaviour.PowerupData);
}

// The template bullet's component of that kind; null when it has none, or there is no template.
template <class Effect>
Effect* OnBullet(const NormalWeaponScript& weapon) {
    const BaseBulletScript* bullet = weapon.currentBullet.Get();
    return bullet != nullptr ? bullet->Owner().GetComponent<Effect>() : nullptr;
}

// A new component of that kind on the template bullet, among its power-ups.
template <class Effect>
Effect* AddToBullet(NormalWeaponScript& weapon, int priority) {
    BaseBulletScript* bullet = weapon.currentBullet.Get();
    // Null tells the caller that there was nothing to add to, so its else-if branch skips the
    // settings as well.
    if (bullet == nullptr) {
        return nullptr;
    }
    Effect& effect = bullet->Owner().AddComponent<Effect>();
    // The priority is written before the bullet takes the effect, so it is already in place when
    // AddBulletPowerup sees it.
    effect.priority = priority;
    bullet->AddBulletPowerup(effect);
    return &effect;
}

// Null means either no template beam or no such effect on it. Callers answer both by trying
// AddToBeam, which gives null again if the beam is what is missing.
template <class Effect>
Effect* OnBeam(const LazerWeaponScript& weapon) {
    const LazerBehaviourScript* beam = weapon.currentLaser.Get();
    return beam != nullptr ? beam->Owner().GetComponent<Effect>() : nullptr;
}

// A new component of that kind on the template beam, among its power-ups.
template <class Effect>
Effect* AddToBeam(LazerWeaponScript& weapon) {
    LazerBehaviourScript* beam = weapon.currentLaser.Get();
    if (beam == nullptr) {
        return nullptr;
    }
    Effect& effect = beam->Owner().AddComponent<Effect>();
    // The effect is told which beam it sits on before it joins that beam's list. Unlike a bullet
    // effect it gets no priority.
    effect.originalLazerScript = *beam;
    beam->powerupList.emplace_back(effect);
    return &effect;
}

}  // namespace

void WeaponPowerUp::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    WeaponPrefabScripts* weapon = powerupOwner.playerStats.weaponScript.Get();
    // With no weapon or no equipped weapon data the pick passes without effect and without a
    // message.
    if (weapon == nullptr || !powerupOwner.EquippedWeapon) {
        return;
    }
    const WeaponTypes type = powerupOwner.EquippedWeapon->weaponType;
    auto* bulletWeapon = dynamic_cast<NormalWeaponScript*>(weapon);
    auto* laser = dynamic_cast<LazerWeaponScript*>(weapon);
    // The data's weapon type and the script's class must agree. A weapon marked Lazer whose script
    // is a NormalWeaponScript reaches neither handler and is reported.
    if (type == WeaponTypes::NormalBullet && bulletWeapon != nullptr) {
        OnBulletWeapon(*bulletWeapon, powerupOwner);
    } else if (type == WeaponTypes::Lazer && laser != nullptr) {
        OnLaser(*laser, powerupOwner);
    } else {
        // typeid of *this gives the class of the actual power-up, not this base, so the message
        // names the kind that failed.
        ReportUnsupportedWeapon(std::string(engine::EnumName(type)), engine::ShortTypeName(typeid(*this)));
    }
}

void PiercePowerUp::OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    const auto& data = DataOf<PiercePowerupScriptable>(*this);
    // A later pick raises only the default. With an amount of 2, the first pick leaves 2 in both
    // fields and the second leaves PierceAmount at 2 and DefaultPierceAmount at 4.
    if (auto* pierce = OnBullet<PierceEffect>(weapon)) {
        pierce->DefaultPierceAmount += data.PierceAmount;
    } else if (auto* added = AddToBullet<PierceEffect>(weapon, data.MovementPriority)) {
        added->PierceAmount = data.PierceAmount;
        added->DefaultPierceAmount = data.PierceAmount;
    }
    // Called after the template has changed, and on a first or a later pick alike.
    weapon.UpdateBullet();
}

void PiercePowerUp::OnLaser(LazerWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    // A laser holds its pierce as a number on the weapon, so there is no component to look for and
    // picks simply add up.
    weapon.PierceAmount += DataOf<PiercePowerupScriptable>(*this).PierceAmount;
    weapon.UpdateBullet();
}

void BouncePowerUp::OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    const auto& data = DataOf<BouncePowerupScriptable>(*this);
    // Counts as pierce does: both fields on the first pick, the default alone afterwards.
    if (auto* bounce = OnBullet<BounceEffect>(weapon)) {
        bounce->defaultBounceAmount += data.bounceAmount;
    } else if (auto* added = AddToBullet<BounceEffect>(weapon, data.MovementPriority)) {
        added->bounceAmount = data.bounceAmount;
        added->defaultBounceAmount = data.bounceAmount;
    }
    weapon.UpdateBullet();
}

void BouncePowerUp::OnLaser(LazerWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    // The beam either bounces or does not: bounceAmount is not read here, and a second pick
    // changes nothing.
    if (OnBeam<LazerBounceEffect>(weapon) != nullptr) {
        return;
    }
    AddToBeam<LazerBounceEffect>(weapon);
    weapon.UpdateBullet();
}

void BoomerangePowerup::OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& powerupOwner) {
    const auto& data = DataOf<BoomerangPowerupScriptable>(*this);
    BaseBulletScript* bullet = weapon.currentBullet.Get();
    // The flight is added once, so a later pick keeps the first Distance and brings only the
    // inherent pierce.
    if (bullet != nullptr && bullet->Owner().GetComponent<BoomerangMovementBehaviour>() == nullptr) {
        auto& flight = bullet->Owner().AddComponent<BoomerangMovementBehaviour>();
        // The bullet flies by this reference, so adding the component alone would not be enough.
        bullet->MovementBehaviour = flight;
        flight.CustomAwake();
        // Written after CustomAwake, so the asset's distance is the value that stays.
        flight.Distance = data.Distance;
    }
    // The pierce runs as a full power-up of its own, initialised with its own asset. The behaviour
    // is destroyed at the end of this block, so a kind used here must not need it afterwards. This
    // handler does not call UpdateBullet itself; a pierce asset's handler does.
    if (const PowerUp* pierce = data.InherentPierce.Get()) {
        const std::unique_ptr<PowerUpBehaviour> behaviour = pierce->CreatePowerupBehaviour();
        behaviour->Initialize(*pierce);
        behaviour->ActivatePowerUp(powerupOwner);
    }
}

// Its road on a laser is a longer beam; the log marks every such pick.
void BoomerangePowerup::OnLaser(LazerWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    engine::Log::Error("Lasers length has been increased by boomerang powerup");
    // A third of the flight distance goes to the beam on each pick: a Distance of 9 adds 3, then 3
    // more. The inherent pierce is not applied on this path.
    weapon.BaseLength += DataOf<BoomerangPowerupScriptable>(*this).Distance / 3.0f;
    weapon.UpdateBullet();
}

// Asks for the explosion to be pooled before handing out its id, so that the id can be found when
// a bomb goes off. Without a pooling manager the id is still returned.
std::string BombPowerUp::BlastID() const {
    const auto& data = DataOf<BombPowerupScriptable>(*this);
    if (PoolingManager* pools = PoolingManager::OfMatch()) {
        pools->AddToVFXPoolWithPrefab(data.BombExplosionVFX);
    }
    return VFXScript::IdOf(data.BombExplosionVFX);
}

void BombPowerUp::OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    const auto& data = DataOf<BombPowerupScriptable>(*this);
    const std::string blast = BlastID();
    // Picks add their damage shares: 0.5 becomes 1.0 on the second. The explosion's id is set
    // once, with the component.
    if (auto* bomb = OnBullet<BombEffect>(weapon)) {
        bomb->damageModifier += data.damageModifier;
    } else if (auto* added = AddToBullet<BombEffect>(weapon, data.MovementPriority)) {
        added->damageModifier = data.damageModifier;
        added->VFXID = blast;
    }
    weapon.UpdateBullet();
}

void BombPowerUp::OnLaser(LazerWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    const auto& data = DataOf<BombPowerupScriptable>(*this);
    const std::string blast = BlastID();
    // The same stacking as on bullets, but on the beam's own effect class.
    if (auto* bomb = OnBeam<LazerBombEffect>(weapon)) {
        bomb->damageModifier += data.damageModifier;
    } else if (auto* added = AddToBeam<LazerBombEffect>(weapon)) {
        added->damageModifier = data.damageModifier;
        added->VFXID = blast;
    }
    weapon.UpdateBullet();
}

// Joins the type's name and the number, so a type named Spark with Number 2 would give "Spark2".
// It has to run again if either part changes, as the activation code reads only the finished id.
void LightningDamagePowerScriptable::MakeLightningVFXID() {
    LightningVFXID = std::string(engine::EnumName(VFXType)) + std::to_string(Number);
}

void LightningPowerUp::OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    const auto& data = DataOf<LightningDamagePowerScriptable>(*this);
    // Later picks add hits, not strength: a HitCount of 3 gives a default of 6 on the second pick,
    // while damageModifier keeps its first value.
    if (auto* lightning = OnBullet<NormalWeaponLightningEffect>(weapon)) {
        lightning->defaultHitCount += data.HitCount;
    } else if (auto* added = AddToBullet<NormalWeaponLightningEffect>(weapon, 0)) {
        added->defaultHitCount = data.HitCount;
        added->HitCount = data.HitCount;
        added->VFXID = data.LightningVFXID;
        added->damageModifier = data.DamageModifier;
    }
    weapon.UpdateBullet();
}

void LightningPowerUp::OnLaser(LazerWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    const auto& data = DataOf<LightningDamagePowerScriptable>(*this);
    if (auto* lightning = OnBeam<LazerLightningEffect>(weapon)) {
        lightning->DefaultHitCount += data.HitCount;
    } else if (auto* added = AddToBeam<LazerLightningEffect>(weapon)) {
        // The beam effect needs both counts on its first pick, just as the bullet effect does.
        added->DefaultHitCount = data.HitCount;
        added->HitCount = data.HitCount;
        added->VFXID = data.LightningVFXID;
        added->damageModifier = data.DamageModifier;
    }
    weapon.UpdateBullet();
}

void IgnitePassiveAbility::OnBulletWeapon(NormalWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    const float duration = DataOf<IgnitePowerUpScriptable>(*this).duration;
    if (auto* ignite = OnBullet<IgniteNormalWeaponEffect>(weapon)) {
        // Half of the asset's duration is added, not half of what has built up, so growth is even:
        // 4 seconds, then 6, then 8.
        ignite->duration += 0.5f * duration;
    } else if (auto* added = AddToBullet<IgniteNormalWeaponEffect>(weapon, 0)) {
        added->duration = duration;
    }
    weapon.UpdateBullet();
}

void IgnitePassiveAbility::OnLaser(LazerWeaponScript& weapon, NewPlayerCar& /*powerupOwner*/) {
    const float duration = DataOf<IgnitePowerUpScriptable>(*this).duration;
    if (auto* ignite = OnBeam<LazerIgniteEffect>(weapon)) {
        // Beams lengthen the burn by the same half step.
        ignite->duration += 0.5f * duration;
    } else if (auto* added = AddToBeam<LazerIgniteEffect>(weapon)) {
        added->duration = duration;
    }
    weapon.UpdateBullet();
}

// Looks only at the car, so it works with any weapon type, and even with none.
void FireTrailPowerUp::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    if (auto* trail = powerupOwner.GetComponent<FireTrailComponent>()) {
        // A later pick adds a fixed 1 and reads nothing from the asset, so the trail's duration
        // and prefabs stay those of the first pick.
        trail->FireDamageModifier += 1.0f;
        return;
    }
    const auto& data = DataOf<FireTrailPowerupScriptable>(*this);
    auto& trail = powerupOwner.Owner().AddComponent<FireTrailComponent>();
    powerupOwner.ExtraPowerupList.emplace_back(trail);
    trail.poolerPrefab = data.FireTrailPoolerPrefab;
    trail.trailPrefab = data.FireTrailPrefab;
    // The prefabs are handed over before CustomAwake, so they are already set when the trail
    // starts up.
    trail.CustomAwake(data.TrailDuration);
}

// Each factory here must return the behaviour whose handlers cast back to that same asset class; a
// mismatch would compile and then read the wrong data.
std::unique_ptr<PowerUpBehaviour> PiercePowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<PiercePowerUp>();
}
std::unique_ptr<PowerUpBehaviour> BouncePowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<BouncePowerUp>();
}
std::unique_ptr<PowerUpBehaviour> BoomerangPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<BoomerangePowerup>();
}
std::unique_ptr<PowerUpBehaviour> BombPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<BombPowerUp>();
}
std::unique_ptr<PowerUpBehaviour> LightningDamagePowerScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<LightningPowerUp>();
}
std::unique_ptr<PowerUpBehaviour> IgnitePowerUpScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<IgnitePassiveAbility>();
}
std::unique_ptr<PowerUpBehaviour> FireTrailPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<FireTrailPowerUp>();
}

void PiercePowerupScriptable::Describe(engine::TypeBuilder<PiercePowerupScriptable>& type) {
    type.Base<PowerUp>().Field("PierceAmount", &PiercePowerupScriptable::PierceAmount);
}

void BouncePowerupScriptable::Describe(engine::TypeBuilder<BouncePowerupScriptable>& type) {
    type.Base<PowerUp>().Field("bounceAmount", &BouncePowerupScriptable::bounceAmount);
}

void BoomerangPowerupScriptable::Describe(engine::TypeBuilder<BoomerangPowerupScriptable>& type) {
    type.Base<PowerUp>()
        .Field("InherentPierce", &BoomerangPowerupScriptable::InherentPierce, engine::Required)
        .Field("Distance", &BoomerangPowerupScriptable::Distance);
}

// BlastID passes the explosion on without a null check, so it relies on this field being Required.
void BombPowerupScriptable::Describe(engine::TypeBuilder<BombPowerupScriptable>& type) {
    type.Base<PowerUp>()
        .Field("damageModifier", &BombPowerupScriptable::damageModifier)
        .Field("BombExplosionVFX", &BombPowerupScriptable::BombExplosionVFX, engine::Required);
}

// LightningVFXID is not a field of the data: AfterLoad builds it once VFXType and Number have been
// read.
void LightningDamagePowerScriptable::Describe(engine::TypeBuilder<LightningDamagePowerScriptable>& type) {
    type.Base<PowerUp>()
        .Field("HitCount", &LightningDamagePowerScriptable::HitCount)
        .Field("DamageModifier", &LightningDamagePowerScriptable::DamageModifier)
        .Field("VFXType", &LightningDamagePowerScriptable::VFXType)
        .Field("Number", &LightningDamagePowerScriptable::Number)
        .AfterLoad(&LightningDamagePowerScriptable::MakeLightningVFXID);
}

void IgnitePowerUpScriptable::Describe(engine::TypeBuilder<IgnitePowerUpScriptable>& type) {
    type.Base<PowerUp>().Field("duration", &IgnitePowerUpScriptable::duration);
}

// Both prefabs are Required because FireTrailPowerUp hands them to the trail unchecked.
void FireTrailPowerupScriptable::Describe(engine::TypeBuilder<FireTrailPowerupScriptable>& type) {
    type.Base<PowerUp>()
        .Field("FireTrailPoolerPrefab", &FireTrailPowerupScriptable::FireTrailPoolerPrefab, engine::Required)
        .Field("FireTrailPrefab", &FireTrailPowerupScriptable::FireTrailPrefab, engine::Required)
        .Field("TrailDuration", &FireTrailPowerupScriptable::TrailDuration);
}
