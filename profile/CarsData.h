#pragma once
// The cars catalogue: every car the player can drive, in display order. The game statics hold it;
// a match takes the equipped car from it.

#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "profile/gamedata/GameData.h"

class CarsData : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<CarsData>& type);

    std::vector<engine::AssetRef<CarStatsScriptable>> TotalCars;

    // The place of the first car of that id in TotalCars, or -1.
    int ReturnCarIndex(std::string_view id) const;
    // The first car of that id; else, logged, the first car, so that a stale id still drives;
    // null only for an empty catalogue.
    CarStatsScriptable* FindCarInOriginal(std::string_view ID) const;

    // Each record's base values go to the catalogue car of its id; a record naming no car is skipped.
    void UpdateBaseVariables(const std::vector<CarBaseData>& cars);
};
