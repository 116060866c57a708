/*
 * Turns a picked stat power-up into changes on a player car. An asset makes its matching
 * behaviour, and ActivatePowerUp then reads the amounts back from that asset through PowerupData,
 * which therefore has to be set before activation. Most kinds change PlayerStats, the weapon or
 * the health once and are done. The damage boost instead leaves a component on the weapon's
 * object, and the special-attack filler leaves a sequence running on the match manager.
 */
#include "modes/powerups/StatPowerUps.h"

#include <algorithm>
#include <cmath>

#include "combat/cars/NewPlayerCar.h"
#include "combat/weapons/LazerWeaponScript.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/content/TypeRegistry.h"
#include "engine/math/Math.h"
#include "interfaces/modes/IGameManager.h"
#include "modes/powerups/TemporaryDamageBoostScript.h"

namespace {

// The asset a behaviour was made from, as its kind's class.
template <class Asset>
const Asset& DataOf(const PowerUpBehaviour& behaviour) {
    // The cast is not checked at run time, so a behaviour may name only the asset class whose
    // CreatePowerupBehaviour made it.
    return static_cast<const Asset&>(*behaviour.PowerupData);
}

// Healing goes through ChangeHealth, with the car passed as its own source, instead of writing the
// health directly.
void Heal(NewPlayerCar& car, float amount) {
    car.ChangeHealth(amount, DamageType::Healing, &car, true);
}

}  // namespace

void IncreaseDamage::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    // Without a weapon the pick changes nothing.
    if (powerupOwner.playerStats.weaponScript) {
        powerupOwner.playerStats.EditCurrentDamage(
            DataOf<IncreaseDamagePowerupScriptable>(*this).DamageExponent);
    }
}

void IncreaseHealth::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    const auto& data = DataOf<IncreaseHealthPowerupScriptable>(*this);
    PlayerStats& stats = powerupOwner.playerStats;
    // Reading the maximum on both sides of the edit makes the heal equal the real rise, whatever
    // the formula gave: from 200 to 230 it heals 30.
    const float before = stats.CurrentMaxHealth();
    stats.EditCurrentHealthMax(data.HealExponent, data.HealMultiplier);
    Heal(powerupOwner, stats.CurrentMaxHealth() - before);
}

void IncreaseAttackSpeed::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    PlayerStats& stats = powerupOwner.playerStats;
    // The points are added, not multiplied, so two picks of 10 ask for 20 more, not 21.
    stats.SetAttackSpeedModifier(stats.AttackSpeedModifier() +
                                 DataOf<IncreaseAttackSpeedPowerupScriptable>(*this).SpeedModifier);
}

// Negative damage would heal what the car hits, so the extra bullet costs at most all but 1 of it.
void IncreaseBullets::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    WeaponPrefabScripts* weapon = powerupOwner.playerStats.weaponScript.Get();
    if (weapon == nullptr) {
        return;
    }
    const PlayerStats& stats = powerupOwner.playerStats;
    weapon->currentBulletAmount += 1.0f;
    // The loss comes from the levelled damage, not from the current damage, so earlier picks do
    // not shrink it. With 60 + 40 and an exponent of 0.5 it is 10.
    const float loss = std::pow(stats.weaponLeveledDamage + stats.carLeveledDamage,
                                DataOf<IncreaseBulletsPowerUpScriptable>(*this).DamageReductionExponent);
    // Rounding comes before the floor: a damage of 50 less 10 becomes 40, while 8 less 10 gives -2
    // and is lifted to 1.
    weapon->SetCurrentDamage(std::max(kLowestDamage, engine::Round(weapon->PreviousCurrentDamage - loss)));
    // The bullet count rises for a laser too, but its extra beam has to be added separately.
    if (auto* laser = dynamic_cast<LazerWeaponScript*>(weapon)) {
        laser->AddLazer();
    }
}

void RecoverHealth::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    // The share is of the maximum, not of the missing health: 25 percent of 180 heals 45.
    const float percent = static_cast<float>(DataOf<RecoverHealthScriptables>(*this).HealPercentage);
    Heal(powerupOwner, powerupOwner.playerStats.CurrentMaxHealth() * percent / 100.0f);
}

void DamageBoostPowerup::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    WeaponPrefabScripts* weapon = powerupOwner.playerStats.weaponScript.Get();
    if (weapon == nullptr) {
        return;
    }
    const auto& data = DataOf<DamageBoostPowerUpScriptable>(*this);
    // A running boost is lengthened, not doubled: with a duration of 10, the second pick makes it
    // 15 and the third 20, while damageModifier stays as the first pick set it.
    if (auto* boost = weapon->GetComponent<TemporaryDamageBoostScript>()) {
        boost->duration += 0.5f * data.duration;
        return;
    }
    auto& boost = weapon->Owner().AddComponent<TemporaryDamageBoostScript>();
    // The component sits on the weapon's object, so the car gets its own reference to it here.
    powerupOwner.ExtraPowerupList.emplace_back(boost);
    boost.duration = data.duration;
    boost.damageModifier = data.damageModifier;
    // Initialize comes last because it sets the flag that lets the cycle start, and the cycle
    // needs both numbers in place.
    boost.Initialize(powerupOwner);
}

void SpecialAttackFillerPowerup::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    IGameManager* match = IGameManager::Instance();
    // The bar must be exactly empty; a partly filled one gets nothing from the pick.
    if (match != nullptr && powerupOwner.playerStats.currentSpecialAttackValue == 0.0f) {
        SpecialChargeRoutine = match->StartSequence(ChargeSpecialAttackRoutine(powerupOwner));
    }
}

// The car is held by Ref and looked up again on each pass, so the loop ends once the car is gone.
engine::Sequence SpecialAttackFillerPowerup::ChargeSpecialAttackRoutine(engine::Ref<NewPlayerCar> targetCar) {
    co_await engine::WaitSeconds(kStartDelay);
    while (NewPlayerCar* car = targetCar.Get()) {
        car->SpecialAttackCharge(kChargeRate);
        // The missing-car test must stand first, as the second half reads the bar's size through
        // EquippedCar.
        if (!car->EquippedCar ||
            car->playerStats.currentSpecialAttackValue >= car->EquippedCar->baseSpecialAttackBarValue) {
            co_return;
        }
        // Without this wait the loop would charge the whole bar within one frame.
        co_await engine::NextFrame();
    }
}

// This and the factories below return a bare behaviour; the caller has to initialise it with the
// asset before activating it.
std::unique_ptr<PowerUpBehaviour> IncreaseDamagePowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<IncreaseDamage>();
}
std::unique_ptr<PowerUpBehaviour> IncreaseHealthPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<IncreaseHealth>();
}
std::unique_ptr<PowerUpBehaviour> IncreaseAttackSpeedPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<IncreaseAttackSpeed>();
}
std::unique_ptr<PowerUpBehaviour> IncreaseBulletsPowerUpScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<IncreaseBullets>();
}
std::unique_ptr<PowerUpBehaviour> RecoverHealthScriptables::CreatePowerupBehaviour() const {
    return std::make_unique<RecoverHealth>();
}
std::unique_ptr<PowerUpBehaviour> DamageBoostPowerUpScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<DamageBoostPowerup>();
}
std::unique_ptr<PowerUpBehaviour> SpecialAttackFillerPowerScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<SpecialAttackFillerPowerup>();
}

void IncreaseDamagePowerupScriptable::Describe(engine::TypeBuilder<IncreaseDamagePowerupScriptable>& type) {
    type.Base<PowerUp>().Field("DamageExponent", &IncreaseDamagePowerupScriptable::DamageExponent);
}

void IncreaseHealthPowerupScriptable::Describe(engine::TypeBuilder<IncreaseHealthPowerupScriptable>& type) {
    type.Base<PowerUp>()
        .Field("HealExponent", &IncreaseHealthPowerupScriptable::HealExponent)
        .Field("HealMultiplier", &IncreaseHealthPowerupScriptable::HealMultiplier);
}

void IncreaseAttackSpeedPowerupScriptable::Describe(
    engine::TypeBuilder<IncreaseAttackSpeedPowerupScriptable>& type) {
    type.Base<PowerUp>().Field("SpeedModifier", &IncreaseAttackSpeedPowerupScriptable::SpeedModifier);
}

void IncreaseBulletsPowerUpScriptable::Describe(engine::TypeBuilder<IncreaseBulletsPowerUpScriptable>& type) {
    type.Base<PowerUp>().Field("DamageReductionExponent",
                               &IncreaseBulletsPowerUpScriptable::DamageReductionExponent);
}

void RecoverHealthScriptables::Describe(engine::TypeBuilder<RecoverHealthScriptables>& type) {
    type.Base<PowerUp>().Field("HealPercentage", &RecoverHealthScriptables::HealPercentage);
}

void DamageBoostPowerUpScriptable::Describe(engine::TypeBuilder<DamageBoostPowerUpScriptable>& type) {
    type.Base<PowerUp>()
        .Field("duration", &DamageBoostPowerUpScriptable::duration)
        .Field("damageModifier", &DamageBoostPowerUpScriptable::damageModifier);
}

// No fields of its own: the delay and the rate are constants of the behaviour, not data.
void SpecialAttackFillerPowerScriptable::Describe(
    engine::TypeBuilder<SpecialAttackFillerPowerScriptable>& type) {
    type.Base<PowerUp>();
}
