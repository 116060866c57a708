#pragma once
// The garage tab (tab 2): the cars catalogue that the menu's widgets and the home screen read the
// player's cars from, and the inventory that menu code reads the player's items from; both are the
// same assets as the game statics', which the profile load rebuilds.

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "profile/CarsData.h"
#include "profile/inventory/Inventory.h"

class UI_GarageScreen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_GarageScreen>& type);

    engine::AssetRef<CarsData> CarsSciptable;
    engine::AssetRef<Inventory> PlayerInventory;

    void EnableStep() override;
};
