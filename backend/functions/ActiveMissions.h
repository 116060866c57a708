#pragma once
// The missions a player works on: built afresh from one mission set for a round, as the game builds
// them when a set begins, so that the stored missions and the device's agree.

#include <cstddef>

#include <nlohmann/json.hpp>

#include "backend/functions/GameData.h"

namespace backend::functions {

// The active missions (the profile's `ActiveMissions`) of `set` in round `round`: each at tracker 0,
// neither skipped nor claimed, its target times the round unless fixed. "Owned_Cars" is capped at the
// cars in the game, and gives way to the set's replacement mission once the player owns them all.
nlohmann::json ActiveMissionsOf(const VXH::MissionSetData& set, int round, std::size_t ownedCars,
                                std::size_t carsInGame);

}  // namespace backend::functions
