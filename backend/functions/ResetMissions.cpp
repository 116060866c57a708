/*
 * Replaces the caller's whole `Missions` record once 48 hours have passed since its start time,
 * and answers the same record it stored. The game data is read first, so an empty list of mission
 * sets is refused before any profile is looked at. The window check and the write then share one
 * callback on the profile, and a refusal returns from it before anything is changed.
 */
#include "backend/functions/ResetMissions.h"

#include "backend/JsonFields.h"
#include "backend/functions/ActiveMissions.h"
#include "backend/functions/FunctionReplies.h"

namespace backend::functions {
namespace {

constexpr std::int64_t kWindowMilliseconds = 48LL * 60 * 60 * 1000;

// A record that is missing, is not an object or has no integer start counts as 0, so its window
// ended at 172800000, decades before any present-day clock.
std::int64_t WindowStart(const nlohmann::json& profile) {
    const nlohmann::json missions = profile.value("Missions", nlohmann::json());
    return IntegerField(
               missions.is_object() ? missions.value("StartTime", nlohmann::json()) : nlohmann::json(),
               "value")
        .value_or(0);
}

}  // namespace

FunctionReply ResetMissions(const FunctionCall& call) {
    return WithGameData(call, [&](const GameData& gameData) {
        const std::vector<VXH::MissionSetData>& sets = gameData.MissionSets();
        if (sets.empty()) {
            return Reply(ReplyCode::GenericError, {{"error", "the game data has no mission sets"}});
        }
        return DecideOnOwnProfile(call, [&](nlohmann::json& profile, DecisionLedger&,
                                            std::vector<ProfileChange::Decided>&) {
            // The window ends exactly 48 hours after it began; a player without missions has none open.
            if (WindowStart(profile) + kWindowMilliseconds > call.nowMilliseconds) {
                // With a start of 1000, a call at 172800999 is refused and one at 172801000 opens
                // the new window.
                return Reply(ReplyCode::GiftTimerNotReady, {{"error", "the missions' window is still open"}});
            }
            const nlohmann::json& cars = profile.value("OwnedCars", nlohmann::json::array());
            const std::size_t ownedCars = cars.is_array() ? cars.size() : 0;
            // Index 0 must go with `sets.front()`, from which the active missions are built. The
            // sets are copied in whole, so the record keeps the list it was made from.
            const nlohmann::json missions = {
                {"StartTime", {{"value", call.nowMilliseconds}}},
                {"ActiveSetIndex", 0},
                {"Round", 1},
                {"ActiveMissions", ActiveMissionsOf(sets.front(), 1, ownedCars, gameData.Cars().size())},
                {"CurrentSets", sets},
                {"ClaimedSetReward", false},
                {"SkipMultiplier", 1},
            };
            profile["Missions"] = missions;
            return Reply(ReplyCode::Success, missions);
        });
    });
}

}  // namespace backend::functions
