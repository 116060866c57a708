/*
 * Finds catalogue cars by id, writes tuned base values into them and keeps their levels in step
 * with the owned list. Levels flow one way, from OwnedCars to the cars, so LoadOwnedCars must run
 * again after OwnedCars is replaced or the cars keep their old levels. The searches pass over
 * empty references and take the first match.
 */
#include "profile/CarsData.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

CarStatsScriptable* CarsData::FindCarInOriginal(std::string_view ID) const {
    for (const engine::AssetRef<CarStatsScriptable>& car : TotalCars) {
        if (car && car->ID == ID) {
            return car.Get();
        }
    }
    // The result does not tell a miss from a hit; ReturnCarIndex does, with its -1.
    engine::Log::Error("Could not find car ID, returning car 1");
    return TotalCars.empty() ? nullptr : TotalCars.front().Get();
}

void CarsData::UpdateBaseVariables(const std::vector<CarBaseData>& cars) {
    for (const CarBaseData& record : cars) {
        for (const engine::AssetRef<CarStatsScriptable>& car : TotalCars) {
            if (car && car->ID == record.CarID) {
                car->BaseHealth = record.BaseHealth;
                car->BaseDamage = record.BaseDamage;
                car->DamageMultiplier = record.DamageMultiplier;
                car->DamageIncrement = record.DamageIncrement;
                car->HPMod = record.HPMod;
                car->HPIncrement = record.HPIncrement;
                // Only the first car of an id takes the record; of two records with the same id,
                // the later one wins.
                break;
            }
        }
    }
}

void CarsData::OnAfterLoad() {
    if (OwnedCars.empty() && !TotalCars.empty() && TotalCars.front()) {
        // By name: a car sets its id from it when it loads, which may come after this.
        OwnedCars.emplace_back(TotalCars.front()->carName, 1);
    }
    // A car whose id is not set yet matches no entry and gets level 1, the same level the starting
    // entry has.
    LoadOwnedCars();
}

void CarsData::LoadOwnedCars() {
    for (const engine::AssetRef<CarStatsScriptable>& car : TotalCars) {
        if (!car) {
            continue;
        }
        const auto owned = std::find_if(OwnedCars.begin(), OwnedCars.end(),
                                        [&car](const VXH::OwnedCar& entry) { return entry.ID == car->ID; });
        // Unowned cars are put back to 1, so a car that has left the list does not keep its former
        // level.
        car->level = owned != OwnedCars.end() ? owned->Level : 1;
    }
}

bool CarsData::IsPurchased(std::string_view id) const {
    return std::any_of(OwnedCars.begin(), OwnedCars.end(),
                       [id](const VXH::OwnedCar& car) { return car.ID == id; });
}

int CarsData::ReturnCarIndex(std::string_view id) const {
    for (std::size_t i = 0; i < TotalCars.size(); ++i) {
        if (TotalCars[i] && TotalCars[i]->ID == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CarsData::Describe(engine::TypeBuilder<CarsData>& type) {
    type.Field("TotalCars", &CarsData::TotalCars).AfterLoad(&CarsData::OnAfterLoad);
}
