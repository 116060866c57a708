/*
 * Turns each armour power-up activation into a change on the player car. Except for the bumping
 * kind, which raises a stat directly, each concrete kind looks for its behaviour on the car's
 * object and hands the result to one shared template. That template raises the strength of the
 * behaviour found or builds, sets up and lists a new one.
 */
#include "combat/armor/ArmorPowerup.h"

#include <algorithm>

#include "combat/armor/ArmorPowerupScriptable.h"
#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/NewPlayerCar.h"
#include "engine/core/Log.h"

namespace {

constexpr int kStrongest = 100;

// The car's first behaviour of that kind, or null.
template <class Behaviour>
Behaviour* OwnBehaviour(const NewPlayerCar& owner) {
    return owner.Owner().GetComponent<Behaviour>();
}

}  // namespace

void ArmorPowerup::ActivatePowerUp(NewPlayerCar& /*powerupOwner*/) {
    engine::Log::Error("Activating base armor powerup function");
}

// The cast is unchecked, so PowerupData must be set and must hold an armour asset before an
// activation reads it.
const ArmorPowerupScriptable& ArmorPowerup::ArmorData() const {
    return static_cast<const ArmorPowerupScriptable&>(*PowerupData);
}

// Strengthening changes EffectValue alone: priority and fields such as the heal amount stay as the
// first asset set them. For example, 70 plus 50 is held at 100. A newly added behaviour takes the
// asset's value without this clamp.
template <class Behaviour>
void ArmorPowerup::AddOrStrengthen(NewPlayerCar& owner, Behaviour* existing, int lowest) {
    const ArmorPowerupScriptable& data = ArmorData();
    if (existing != nullptr) {
        existing->EffectValue = std::clamp(existing->EffectValue + data.EffectValue, lowest, kStrongest);
        return;
    }
    Behaviour& added = owner.Owner().AddComponent<Behaviour>();
    // Set-up comes before sorting, because sorting reads the owner and priority set here and adds
    // nothing while the owner is null.
    added.InitializeBehaviour(data, owner);
    added.SortArmorBehaviourList(added);
}

// Each activation adds the full value with no upper limit, so 10 and then 15 raise the damage by
// 25.
void BumpingArmorPowerup::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    powerupOwner.playerStats.currentBumpingDamage += static_cast<float>(ArmorData().EffectValue);
}

void DamageReductionArmorPowerup::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    const auto& data = static_cast<const DamageReductionArmorPowerupScriptable&>(ArmorData());
    DamageReductionArmorBehaviour* sameType = nullptr;
    for (DamageReductionArmorBehaviour* behaviour :
         powerupOwner.Owner().GetComponents<DamageReductionArmorBehaviour>()) {
        // Matching is by exact type: a Bullet reduction and an All reduction stay separate
        // behaviours, and both count against a bullet.
        if (behaviour->DamageReductionType == data.DamageReductionType) {
            sameType = behaviour;
        }
    }
    AddOrStrengthen(powerupOwner, sameType);
}

void EvasionArmorPowerup::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    AddOrStrengthen(powerupOwner, OwnBehaviour<EvasionArmorBehaviour>(powerupOwner));
}

void DamageReflectionArmorPowerup::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    if (CheckIfPowerupIsAllowed()) {
        AddOrStrengthen(powerupOwner, OwnBehaviour<DamageReflectionArmorBehaviour>(powerupOwner));
    }
}

void HealthRegenArmorPowerup::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    AddOrStrengthen(powerupOwner, OwnBehaviour<HealthRegenArmorBehaviour>(powerupOwner));
}

void ShieldArmorPowerup::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    // The value serves as the shield's timer delay, so strengthening stops at 0: 5 seconds with -8
    // added gives 0.
    AddOrStrengthen(powerupOwner, OwnBehaviour<ShieldArmorBehaviour>(powerupOwner), 0);
}

void StatusDurationReductionArmorPowerup::ActivatePowerUp(NewPlayerCar& powerupOwner) {
    AddOrStrengthen(powerupOwner, OwnBehaviour<StatusDurationReductionArmorBehaviour>(powerupOwner));
}
