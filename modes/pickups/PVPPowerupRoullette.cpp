/*
 * Shows a drawn power-up over a car, grants it on request and then cleans itself up for reuse.
 * Initialize ties the roulette to the car and its death event, GivePlayerPowerup activates the
 * behaviour, and ResetRoullette undoes the ties. Granting does not end the run: the car stays
 * marked as acquiring until the reset.
 */
#include "modes/pickups/PVPPowerupRoullette.h"

#include <algorithm>
#include <array>

#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "interfaces/modes/PowerUp.h"

namespace {

// Power-ups that sound their own activation, so the roulette plays no equip sound for them.
constexpr std::array kSilentGrants{4, 9, 14, 15};

}  // namespace

// The caller marks the car as acquiring beforehand. A behaviour without PowerupData still starts
// the roulette, but keeps the former icon and name and is granted nothing later.
void PVPPowerupRoullette::Initialize(PowerUpBehaviour& powerup, NewPlayerCar& car) {
    ChosenPowerup = &powerup;
    OwnerScript = car;
    if (FollowerScript* follower = Follower.Get()) {
        follower->toFollow = car.Owner();
    }
    if (const PowerUp* data = powerup.PowerupData) {
        if (engine::Image* icon = PowerupIcon.Get()) {
            icon->sprite = data->powerUpSprite;
        }
        ShowName(*data);
    }
    Initialized = true;
    // Dying before the grant clears Initialized and ChosenPowerup, so a later GivePlayerPowerup
    // returns at its guard.
    car.CallOnDeath.Add(this, &PVPPowerupRoullette::ResetRoullette);
}

void PVPPowerupRoullette::ShowName(const PowerUp& powerup) {
    const bool arabic = ILanguageSelector::CurrentLanguage() == Language::Arabic;
    const std::size_t entry = arabic ? 1 : 0;
    // Entry 1 is the Arabic name and entry 0 the one for other languages. A list with a single
    // name gives an empty text in Arabic rather than reading past its end.
    const std::string name = entry < powerup.powerupName.size() ? powerup.powerupName[entry] : std::string();
    if (engine::Text* outline = PowerupNameOutline.Get()) {
        // Set both ways, since a reused roulette may have been left hidden by an earlier Arabic
        // name.
        outline->Owner().SetActive(!arabic);
        if (!arabic) {
            outline->text = name;
        }
    }
    if (engine::Text* text = PowerupName.Get()) {
        text->text = name;
    }
}

void PVPPowerupRoullette::GivePlayerPowerup() {
    NewPlayerCar* car = OwnerScript.Get();
    if (!Initialized || car == nullptr || ChosenPowerup == nullptr || ChosenPowerup->PowerupData == nullptr) {
        return;
    }
    GavePowerup = true;
    const PowerUp& data = *ChosenPowerup->PowerupData;
    if (std::find(kSilentGrants.begin(), kSilentGrants.end(), data.powerUpID) == kSilentGrants.end()) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayInGameSFXOneShot(AudioType::ItemEquip, car->vehicleAudio.Get());
        }
    }
    // The behaviour is activated directly, not through PowerUpManager::ChoosePowerUp, so
    // allowedStack stays as it was.
    ChosenPowerup->ActivatePowerUp(*car);
    if (data.SpawnsSmallIcon) {
        AddSmallIcon(data, *car);
    }
}

void PVPPowerupRoullette::AddSmallIcon(const PowerUp& powerup, NewPlayerCar& car) {
    const auto held = car.SmallPowerupIconList.find(powerup.powerUpID);
    // An entry can outlive its icon: when the reference is empty, a new icon is fetched and takes
    // over the same id below.
    if (held != car.SmallPowerupIconList.end() && held->second) {
        held->second->Increment();
        return;
    }
    auto* pools = dynamic_cast<PVPPoolingManager*>(PoolingManager::OfMatch());
    ISmallPowerupIconScript* icon = pools != nullptr && pools->SmallPowerupIconPooler
                                        ? pools->SmallPowerupIconPooler->GetObject()
                                        : nullptr;
    if (icon == nullptr) {
        return;
    }
    engine::SceneObject& object = icon->Owner();
    // The parent comes first because the rotation, position and scale after it are local to the
    // holder; they clear whatever the pooled icon had before.
    object.SetParent(car.PowerupIconHolder.Get(), false);
    object.SetLocalRotation(engine::IdentityRotation());
    object.SetLocalPosition(engine::Vec3{0.0f});
    object.SetLocalScale(engine::Vec3{1.0f});
    icon->InitializeIcon(powerup.SmallPowerupSprite);
    car.SmallPowerupIconList[powerup.powerUpID] = *icon;
}

// Serves the end of the animation and the car's death alike. The car is reached through
// OwnerScript, so that is cleared only after the handler is removed and the flag dropped; a
// handler left behind would let this car's death reset the roulette while it serves another.
void PVPPowerupRoullette::ResetRoullette() {
    ChosenPowerup = nullptr;
    Initialized = false;
    GavePowerup = false;
    if (FollowerScript* follower = Follower.Get()) {
        follower->toFollow = nullptr;
    }
    if (NewPlayerCar* car = OwnerScript.Get()) {
        car->CallOnDeath.Remove(this, &PVPPowerupRoullette::ResetRoullette);
        car->AcquiringPowerup = false;
    }
    OwnerScript = nullptr;
    Owner().SetActive(false);
}

// The two operations are registered by name so that the animation can call them.
void PVPPowerupRoullette::Describe(engine::TypeBuilder<PVPPowerupRoullette>& type) {
    type.Base<IPVPPowerupRoullette>()
        .Field("Follower", &PVPPowerupRoullette::Follower, engine::Required)
        .Field("PowerupIcon", &PVPPowerupRoullette::PowerupIcon, engine::Required)
        .Field("PowerupName", &PVPPowerupRoullette::PowerupName, engine::Required)
        .Field("PowerupNameOutline", &PVPPowerupRoullette::PowerupNameOutline, engine::Required)
        .Operation("GivePlayerPowerup", &PVPPowerupRoullette::GivePlayerPowerup)
        .Operation("ResetRoullette", &PVPPowerupRoullette::ResetRoullette);
}
