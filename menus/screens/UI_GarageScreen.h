#pragma once
// The garage tab (tab 2): the cars catalogue that the menu's widgets and the home screen read the
// player's cars from, the same asset as the game statics'.

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "profile/CarsData.h"

class UI_GarageScreen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_GarageScreen>& type);

    engine::AssetRef<CarsData> CarsSciptable;

    void EnableStep() override;
};
