/*
 * Repeats a pause and a damage boost on the owner's weapon for as long as the component lives.
 * Initialize joins the event that cuts a boost short and opens the cycle; FrameStep then schedules
 * ActivateDamageBoost, which schedules TurnOffDamageBoost, after which FrameStep starts the next
 * pause. boostActive ties the two halves together, so that the factor added to the weapon is taken
 * off exactly once.
 */
#include "modes/powerups/TemporaryDamageBoostScript.h"

#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/scene/AudioManager.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IWaveManager.h"

namespace {

// A missing owner and a missing weapon both give null, so callers need a single check.
WeaponPrefabScripts* WeaponOf(const NewPlayerCar* owner) {
    return owner != nullptr ? owner->playerStats.weaponScript.Get() : nullptr;
}

engine::ParticleSystem* DamageUpEffectOf(const NewPlayerCar* owner) {
    const PlayerEffects* effects = owner != nullptr ? owner->PlayerEffects.Get() : nullptr;
    return effects != nullptr ? effects->DamageUpEffect.Get() : nullptr;
}

}  // namespace

void TemporaryDamageBoostScript::Initialize(NewPlayerCar& owner) {
    ownerScript = owner;
    // The wave manager takes precedence, and the death event is joined only without one. With
    // neither, the cycle still runs, uncut.
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->OnWaveReset.Add(this, &TemporaryDamageBoostScript::TurnOffDamageBoost);
        // Kept so that DestroyStep leaves the very manager that was joined.
        waveManager_ = waves;
    } else if (IGameManager::InVersusMatch()) {
        owner.CallOnDeath.Add(this, &TemporaryDamageBoostScript::TurnOffDamageBoost);
    }
    initialized = true;
}

void TemporaryDamageBoostScript::FrameStep() {
    const IGameManager* match = IGameManager::Instance();
    // IsInvoking stops a new call being queued on each frame of the pause.
    if (match == nullptr || match->PlayerCheck() || !initialized || boostActive ||
        IsInvoking("ActivateDamageBoost")) {
        return;
    }
    Invoke("ActivateDamageBoost", duration);
}

void TemporaryDamageBoostScript::ActivateDamageBoost() {
    NewPlayerCar* owner = ownerScript.Get();
    WeaponPrefabScripts* weapon = WeaponOf(owner);
    // With no weapon boostActive stays false, so FrameStep simply starts another pause. Past this
    // check the owner is known to exist too.
    if (weapon == nullptr) {
        return;
    }
    boostActive = true;
    weapon->SecondaryDamageModifiers += damageModifier;
    if (::PlayerEffects* effects = owner->PlayerEffects.Get()) {
        effects->ShowSpriteText("DMG+", "", PlayerEffects::GradientName::Coins);
    }
    if (engine::ParticleSystem* effect = DamageUpEffectOf(owner)) {
        effect->Play();
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayInGameSFXOneShot(AudioType::ActivateDamageBoost, owner->vehicleAudio.Get());
    }
    // With a duration of 10 the boost is on from 10 to 20. If a reset cuts it at 12, this call
    // still comes at 20, finds the boost off and takes nothing; the next boost starts no earlier
    // than 22.
    Invoke("TurnOffDamageBoost", duration);
}

void TemporaryDamageBoostScript::TurnOffDamageBoost() {
    const NewPlayerCar* owner = ownerScript.Get();
    if (engine::ParticleSystem* effect = DamageUpEffectOf(owner)) {
        effect->Stop(true);
    }
    // Subtracting without a matching add would leave the weapon below its own factor.
    // damageModifier must not change while a boost is on, or the two would not cancel out.
    if (WeaponPrefabScripts* weapon = WeaponOf(owner); weapon != nullptr && boostActive) {
        weapon->SecondaryDamageModifiers -= damageModifier;
    }
    boostActive = false;
}

// A versus reset destroys the script but keeps the weapon's factor, so a running boost must not stay.
void TemporaryDamageBoostScript::DestroyStep() {
    TurnOffDamageBoost();
    // Both events are left without asking which was joined; waveManager_ is empty unless it was
    // the wave reset.
    if (IWaveManager* waves = waveManager_.Get()) {
        waves->OnWaveReset.Remove(this, &TemporaryDamageBoostScript::TurnOffDamageBoost);
    }
    if (NewPlayerCar* owner = ownerScript.Get()) {
        owner->CallOnDeath.Remove(this, &TemporaryDamageBoostScript::TurnOffDamageBoost);
    }
}

// The two Operation names are the strings passed to Invoke and IsInvoking, so a rename has to
// change both places.
void TemporaryDamageBoostScript::Describe(engine::TypeBuilder<TemporaryDamageBoostScript>& type) {
    type.Field("duration", &TemporaryDamageBoostScript::duration)
        .Field("damageModifier", &TemporaryDamageBoostScript::damageModifier)
        .Field("boostActive", &TemporaryDamageBoostScript::boostActive)
        .Field("ownerScript", &TemporaryDamageBoostScript::ownerScript)
        .Field("initialized", &TemporaryDamageBoostScript::initialized)
        .Operation("ActivateDamageBoost", &TemporaryDamageBoostScript::ActivateDamageBoost)
        .Operation("TurnOffDamageBoost", &TemporaryDamageBoostScript::TurnOffDamageBoost);
}
