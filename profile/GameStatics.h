#pragma once
// The process-wide holder of what every scene needs, kept across scene loads from the splash scene
// on: the 3D sound settings and the item catalogue of IGameStatics, which combat reads, the cars
// catalogue, from which a match takes the equipped car, and the versions the cloud functions are told.
//
// Until the local profile is kept here, the equipment is a new player's: the first car at level 1
// with the common machine gun and the basic armour, each at level 1.

#include <string_view>

#include "common/Singleton.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/Drops.h"
#include "profile/CarsData.h"

class GameStatics : public Brackwyn::Common::InstancerPersistant<GameStatics, IGameStatics> {
public:
    static void Describe(engine::TypeBuilder<GameStatics>& type);

    // The settings version of every cloud-function request and every transaction.
    static constexpr std::string_view GameSettingsVersion = "v5";

    engine::AssetRef<CarsData> CarsSciptable;  // the cars catalogue
    engine::AssetRef<Drops> DropsScriptable;   // the item catalogue

    // The live instance, or null before the splash scene has made it.
    static GameStatics* Instance();

    // The one copy's one-time start: every language listener of an earlier start is let go, so the
    // selectors and the profile of this process listen from here on.
    void WakeStep() override;

    const Item* GetItem(std::string_view id) const override;

    EquippedIDs Equipped() const override;
    // The catalogue's item of that id at the level in use; no item when the catalogue lacks it.
    InventoryItem FindItem(std::string_view id) const override;
    CarStatsScriptable* FindCarInOriginal(std::string_view id) const override;
};
