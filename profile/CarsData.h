#pragma once
// The cars catalogue: every car the player can drive, in display order, and the cars the player owns
// with their levels, mirrored from the local profile. The game statics hold it; a match takes the
// equipped car from it.

#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "profile/gamedata/GameData.h"
#include "profile/records/ProfileStats.h"

class CarsData : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<CarsData>& type);

    std::vector<engine::AssetRef<CarStatsScriptable>> TotalCars;
    std::vector<VXH::OwnedCar> OwnedCars;  // the profile's, as of its last load

    // Until a profile is loaded the player owns the first car at level 1.
    void OnAfterLoad();
    // Every catalogue car takes the level of its owned entry, or 1 when it is not owned.
    void LoadOwnedCars();
    bool IsPurchased(std::string_view id) const;
    // The position in TotalCars of the first car of that id, or -1.
    int ReturnCarIndex(std::string_view id) const;

    // The first car of that id; else, logged, the first car, so that a stale id still drives;
    // null only for an empty catalogue.
    CarStatsScriptable* FindCarInOriginal(std::string_view ID) const;

    // Each record's base values go to the catalogue car of its id; a record naming no car is skipped.
    void UpdateBaseVariables(const std::vector<CarBaseData>& cars);
};
