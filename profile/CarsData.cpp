#include "profile/CarsData.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

CarStatsScriptable* CarsData::FindCarInOriginal(std::string_view ID) const {
    for (const engine::AssetRef<CarStatsScriptable>& car : TotalCars) {
        if (car && car->ID == ID) {
            return car.Get();
        }
    }
    engine::Log::Error("Could not find car ID, returning car 1");
    return TotalCars.empty() ? nullptr : TotalCars.front().Get();
}

void CarsData::Describe(engine::TypeBuilder<CarsData>& type) {
    type.Field("TotalCars", &CarsData::TotalCars);
}
