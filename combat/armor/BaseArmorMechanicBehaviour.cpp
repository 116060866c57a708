/*
 * Decides what a player car's armour does to a change in its health, and runs the armour that acts
 * on its own. Set-up copies an asset's values into a behaviour, which then joins the owner's
 * sorted list. DecideHit walks that list, passing a running value along until one behaviour stops
 * the hit or all have answered. Regeneration acts from the wave start event instead, and the
 * shield switches itself up and down with two timers that start each other. Set-up has to come
 * before listing, since the list is found through the owner.
 */
#include "combat/armor/BaseArmorMechanicBehaviour.h"

#include <algorithm>

#include "combat/armor/ArmorPowerupScriptable.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/scene/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/profile/IGameStatics.h"

namespace {

constexpr int kRollLimit = 100;  // rolls are whole numbers from 0 to 99

int Roll() {
    return IGameStatics::GameplayRandom().Next(0, kRollLimit);
}

// The kind's own asset, or null when the power-up is of another kind.
template <class Asset>
const Asset* KindOf(const ArmorPowerupScriptable& armorData) {
    // A pointer cast gives null on a mismatch instead of throwing, so the callers then keep their
    // field's default.
    return dynamic_cast<const Asset*>(&armorData);
}

// The owner, its effects and the shield object may each be missing; the shield then works without
// its visual.
void SetShieldEffect(const NewPlayerCar* owner, bool shown) {
    const PlayerEffects* effects = owner != nullptr ? owner->PlayerEffects.Get() : nullptr;
    if (engine::SceneObject* shield = effects != nullptr ? effects->ShieldEffect.Get() : nullptr) {
        shield->SetActive(shown);
    }
}

}  // namespace

void BaseArmorMechanicBehaviour::InitializeBehaviour(const ArmorPowerupScriptable& armorData,
                                                     NewPlayerCar& owner) {
    ArmorMechanicType = armorData.ArmorType;
    ArmorPriority = armorData.ArmorPriority;
    EffectValue = armorData.EffectValue;
    ArmorOwner = owner;
}

// The kinds that work only through ReductionEffect don't override these three, so calling one on
// them logs an error and changes nothing.
void BaseArmorMechanicBehaviour::ActivateArmor() {
    engine::Log::Error("Calling base class's activate armor func", this);
}

void BaseArmorMechanicBehaviour::UpdateArmor() {
    engine::Log::Error("Calling base class's Update armor func", this);
}

void BaseArmorMechanicBehaviour::DeActivateArmor() {
    engine::Log::Error("Calling base class's DeActivate armor func", this);
}

HitDecision BaseArmorMechanicBehaviour::ReductionEffect(float runningValue, float /*incomingValue*/,
                                                        NewCarClass* /*hitter*/, DamageType /*type*/) {
    return LetThrough(runningValue);
}

HitDecision BaseArmorMechanicBehaviour::LetThrough(float runningValue) {
    // The true flag is what lets DecideHit carry on; the value is then the input for the next
    // behaviour.
    return {"Base", runningValue, true};
}

void BaseArmorMechanicBehaviour::SortArmorBehaviourList(BaseArmorMechanicBehaviour& behaviour) {
    NewPlayerCar* owner = ArmorOwner.Get();
    if (owner == nullptr) {
        return;
    }
    std::vector<engine::Ref<BaseArmorMechanicBehaviour>>& list = owner->ArmorBehaviourList;
    // There is no check for duplicates: a behaviour added twice would be asked twice for each hit.
    list.emplace_back(behaviour);
    std::stable_sort(list.begin(), list.end(),
                     [](const engine::Ref<BaseArmorMechanicBehaviour>& a,
                        const engine::Ref<BaseArmorMechanicBehaviour>& b) {
                         // Empty references count as priority 0, so sorting never dereferences
                         // one. Priorities 5, 10, 5 become 10, 5, 5, with the earlier 5 still
                         // first.
                         return (a ? a->ArmorPriority : 0) > (b ? b->ArmorPriority : 0);
                     });
}

HitDecision BaseArmorMechanicBehaviour::DecideHit(
    const std::vector<engine::Ref<BaseArmorMechanicBehaviour>>& behaviours, float changeValue,
    NewCarClass* hitter, DamageType type) {
    // A forced kill must kill: no armour evades, blocks, lessens or reflects it.
    if (type == DamageType::Death) {
        // Returning before the loop also skips side effects, so a forced kill sends no reflected
        // damage.
        return LetThrough(changeValue);
    }
    float runningValue = changeValue;
    for (const engine::Ref<BaseArmorMechanicBehaviour>& behaviour : behaviours) {
        if (!behaviour) {
            continue;
        }
        // Both values are passed because the kinds differ: reductions take their share of the
        // original change, while reflection works on what is left of it.
        HitDecision decision = behaviour->ReductionEffect(runningValue, changeValue, hitter, type);
        // Behaviours further down are not asked, so a reflection sorted after a successful block
        // sends nothing back, while one sorted before it already has.
        if (!decision.HitOrMiss) {
            return decision;
        }
        runningValue = decision.FloatValueToPrint;
        // Reductions add up (a typed one and an All one may pass 100 %); a hit may lose all its
        // damage but never turn into a heal, neither for those asked next nor for the car.
        if (changeValue < 0.0f) {
            // With reductions of 30 and 80, a hit of -100 goes to -70, then to 10, and is held at
            // 0 here. Changes that began at zero or above are not held.
            runningValue = std::min(runningValue, 0.0f);
        }
    }
    return LetThrough(runningValue);
}

void DamageReductionArmorBehaviour::InitializeBehaviour(const ArmorPowerupScriptable& armorData,
                                                        NewPlayerCar& owner) {
    BaseArmorMechanicBehaviour::InitializeBehaviour(armorData, owner);
    if (const auto* reduction = KindOf<DamageReductionArmorPowerupScriptable>(armorData)) {
        DamageReductionType = reduction->DamageReductionType;
    }
}

// Each reduction takes its share of the hit as it arrived, not of what earlier ones left.
HitDecision DamageReductionArmorBehaviour::ReductionEffect(float runningValue, float incomingValue,
                                                           NewCarClass* /*hitter*/, DamageType type) {
    if (type == DamageReductionType || DamageReductionType == DamageType::All) {
        // Damage is negative, so subtracting a share of it moves the value towards zero: 20
        // percent of -50 gives -40. Two such reductions leave -30, not -32, and a negative
        // EffectValue makes the hit worse.
        runningValue -= static_cast<float>(EffectValue) / 100.0f * incomingValue;
    }
    return {"Zag", runningValue, true};
}

void DamageReflectionArmorBehaviour::InitializeBehaviour(const ArmorPowerupScriptable& armorData,
                                                         NewPlayerCar& owner) {
    BaseArmorMechanicBehaviour::InitializeBehaviour(armorData, owner);
    if (const auto* reflection = KindOf<DamageReflectionArmorPowerupScriptable>(armorData)) {
        ReflectionColor = reflection->ReflectionColor;
    }
}

// Reflected damage is never reflected again, so two reflecting cars do not loop; nor is a car's
// hit on itself sent back to it.
HitDecision DamageReflectionArmorBehaviour::ReductionEffect(float runningValue, float /*incomingValue*/,
                                                            NewCarClass* hitter, DamageType type) {
    NewPlayerCar* owner = ArmorOwner.Get();
    // Both cars must exist, as a hit can come without a hitter and the owner reference can be
    // empty.
    if (type != DamageType::Reflection && hitter != nullptr && owner != nullptr && hitter != owner) {
        NewCarClass::ShowFloatingText("Reflect", IDamageTextScript::Type::Custom, ReflectionColor,
                                      owner->ScatteredPosition(1.0f, 1.0f));
        // The running value is negative for damage, so the hitter loses health: -40 at 25 percent
        // sends -10. A reduction sorted earlier therefore shrinks what is reflected. The call runs
        // inside the owner's own decision, and its Reflection type is what ends the exchange.
        hitter->ChangeHealth(static_cast<float>(EffectValue) * runningValue / 100.0f, DamageType::Reflection,
                             owner, false);
    }
    return LetThrough(runningValue);
}

HitDecision EvasionArmorBehaviour::ReductionEffect(float runningValue, float /*incomingValue*/,
                                                   NewCarClass* /*hitter*/, DamageType /*type*/) {
    // Each hit gets its own roll, whatever its damage type. With EffectValue 25, rolls 0 to 25
    // evade and 26 to 99 let the hit through; from 99 up, every roll evades.
    if (Roll() > EffectValue) {
        return LetThrough(runningValue);
    }
    return {"Evade", 0.0f, false};
}

void HealthRegenArmorBehaviour::InitializeBehaviour(const ArmorPowerupScriptable& armorData,
                                                    NewPlayerCar& owner) {
    BaseArmorMechanicBehaviour::InitializeBehaviour(armorData, owner);
    if (const auto* regeneration = KindOf<HealthRegenArmorPowerupScriptable>(armorData)) {
        HealAmount = regeneration->HealAmount;
    }
    // Without wave rules in the match nothing calls ActivateArmor, so this armour never heals.
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->OnWaveStart.Add(this, &HealthRegenArmorBehaviour::ActivateArmor);
        // The manager joined is remembered so that DestroyStep leaves that same one, whatever the
        // match offers by then.
        waveManager_ = waves;
    }
}

void HealthRegenArmorBehaviour::ActivateArmor() {
    NewPlayerCar* owner = ArmorOwner.Get();
    // The roll comes first, so it uses up a number from the gameplay random source even when the
    // owner is gone.
    if (Roll() <= EffectValue && owner != nullptr) {
        owner->ChangeHealth(HealAmount, DamageType::Healing, owner, true);
    }
}

void HealthRegenArmorBehaviour::DestroyStep() {
    if (IWaveManager* waves = waveManager_.Get()) {
        // Leaving the event keeps a later wave start from calling a destroyed component. If the
        // manager is already gone, there is nothing to leave.
        waves->OnWaveStart.Remove(this, &HealthRegenArmorBehaviour::ActivateArmor);
    }
    waveManager_.Reset();
}

// A new shield starts down and rises ShieldDownTime seconds later.
void ShieldArmorBehaviour::InitializeBehaviour(const ArmorPowerupScriptable& armorData, NewPlayerCar& owner) {
    BaseArmorMechanicBehaviour::InitializeBehaviour(armorData, owner);
    if (const auto* shield = KindOf<ShieldArmorPowerupScriptable>(armorData)) {
        ShieldDownTime = shield->ShieldDownTime;
    }
    // This must follow the copying above, since it hides the effect through the owner and uses
    // ShieldDownTime as the delay. With 10 seconds down and 5 up, the shield rises at 10, drops at
    // 15 and rises again at 25.
    DeActivateArmor();
}

void ShieldArmorBehaviour::ActivateArmor() {
    // Drops a rise still waiting when this is called ahead of its timer, so it can't fire later as
    // well.
    CancelInvoke("ActivateArmor");
    NewPlayerCar* owner = ArmorOwner.Get();
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayInGameSFXOneShot(AudioType::ActivateShield,
                                    owner != nullptr ? owner->vehicleAudio.Get() : nullptr);
    }
    SetShieldEffect(owner, true);
    Shielded = true;
    // A repeated call while the shield is up keeps the running timer and doesn't extend it.
    // EffectValue is read when the timer starts, so a strengthened shield lasts longer from its
    // next rise.
    if (!IsInvoking("DeActivateArmor")) {
        Invoke("DeActivateArmor", static_cast<float>(EffectValue));
    }
}

void ShieldArmorBehaviour::DeActivateArmor() {
    // The mirror of ActivateArmor: the waiting drop is cancelled and, unless one is already
    // waiting, a rise is scheduled.
    CancelInvoke("DeActivateArmor");
    SetShieldEffect(ArmorOwner.Get(), false);
    Shielded = false;
    if (!IsInvoking("ActivateArmor")) {
        Invoke("ActivateArmor", ShieldDownTime);
    }
}

// A block leaves the shield up.
HitDecision ShieldArmorBehaviour::ReductionEffect(float runningValue, float /*incomingValue*/,
                                                  NewCarClass* /*hitter*/, DamageType /*type*/) {
    if (Shielded) {
        // The false flag ends the decision at once, so the block holds for the whole hit and not
        // just for what earlier armour left.
        return {"Block", 0.0f, false};
    }
    return LetThrough(runningValue);
}

// For the status query the value is the status maximum: 3.5 becomes 3.5 x (1 - EffectValue / 100).
HitDecision StatusDurationReductionArmorBehaviour::ReductionEffect(float runningValue, float incomingValue,
                                                                   NewCarClass* /*hitter*/, DamageType type) {
    if (type == DamageType::StatusEffect) {
        // Dividing by -100 turns the share into a deduction: 3.5 at 20 percent gives 3.5 - 0.7 =
        // 2.8.
        return {"StatEffect", runningValue + static_cast<float>(EffectValue) * incomingValue / -100.0f, true};
    }
    return LetThrough(runningValue);
}

void BaseArmorMechanicBehaviour::Describe(engine::TypeBuilder<BaseArmorMechanicBehaviour>& type) {
    type.Field("ArmorPriority", &BaseArmorMechanicBehaviour::ArmorPriority)
        .Field("EffectValue", &BaseArmorMechanicBehaviour::EffectValue)
        .Field("ArmorMechanicType", &BaseArmorMechanicBehaviour::ArmorMechanicType)
        .Field("ArmorOwner", &BaseArmorMechanicBehaviour::ArmorOwner);
}

void DamageReductionArmorBehaviour::Describe(engine::TypeBuilder<DamageReductionArmorBehaviour>& type) {
    type.Base<BaseArmorMechanicBehaviour>().Field("DamageReductionType",
                                                  &DamageReductionArmorBehaviour::DamageReductionType);
}

void DamageReflectionArmorBehaviour::Describe(engine::TypeBuilder<DamageReflectionArmorBehaviour>& type) {
    type.Base<BaseArmorMechanicBehaviour>().Field("ReflectionColor",
                                                  &DamageReflectionArmorBehaviour::ReflectionColor);
}

void EvasionArmorBehaviour::Describe(engine::TypeBuilder<EvasionArmorBehaviour>& type) {
    type.Base<BaseArmorMechanicBehaviour>();
}

void HealthRegenArmorBehaviour::Describe(engine::TypeBuilder<HealthRegenArmorBehaviour>& type) {
    type.Base<BaseArmorMechanicBehaviour>().Field("HealAmount", &HealthRegenArmorBehaviour::HealAmount);
}

void ShieldArmorBehaviour::Describe(engine::TypeBuilder<ShieldArmorBehaviour>& type) {
    // The two operation names match the strings the timers use above; keep them the same when
    // renaming.
    type.Base<BaseArmorMechanicBehaviour>()
        .Field("ShieldDownTime", &ShieldArmorBehaviour::ShieldDownTime)
        .Field("Shielded", &ShieldArmorBehaviour::Shielded)
        .Operation("ActivateArmor", &ShieldArmorBehaviour::ActivateArmor)
        .Operation("DeActivateArmor", &ShieldArmorBehaviour::DeActivateArmor);
}

void StatusDurationReductionArmorBehaviour::Describe(
    engine::TypeBuilder<StatusDurationReductionArmorBehaviour>& type) {
    type.Base<BaseArmorMechanicBehaviour>();
}
