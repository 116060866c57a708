/*
 * Turns a mission set into the JSON array of a round's fresh missions, one entry for each mission
 * of the set and in its order.
 */
#include "backend/functions/ActiveMissions.h"

#include <algorithm>

namespace backend::functions {
namespace {

constexpr const char* kOwnedCars = "Owned_Cars";

nlohmann::json Progress(const std::string& id, int target) {
    return {{"ID", id}, {"IsSkipped", false}, {"Claimed", false}, {"Tracker", 0}, {"Target", target}};
}

int TargetIn(const VXH::MissionData& mission, int round) {
    // A target of 5 becomes 15 in round 3, or stays 5 when fixed.
    return mission.IsFixedTarget ? mission.Target : mission.Target * round;
}

}  // namespace

nlohmann::json ActiveMissionsOf(const VXH::MissionSetData& set, int round, std::size_t ownedCars,
                                std::size_t carsInGame) {
    nlohmann::json active = nlohmann::json::array();
    for (const VXH::MissionData& mission : set.Missions) {
        if (mission.ID != kOwnedCars) {
            active.push_back(Progress(mission.ID, TargetIn(mission, round)));
        } else if (ownedCars < carsInGame) {
            // With 12 cars in the game a target of 15 is cut to 12, which can still be reached.
            active.push_back(
                Progress(mission.ID, std::min(TargetIn(mission, round), static_cast<int>(carsInGame))));
        } else {
            active.push_back(Progress(set.ReplacementMission.ID, TargetIn(set.ReplacementMission, round)));
        }
    }
    return active;
}

}  // namespace backend::functions
