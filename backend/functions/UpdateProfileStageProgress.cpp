/*
 * Moves the profile's stage-progress stamp up to the game data's latest one and answers the whole
 * changed profile, or refuses when the stamp is not older.
 */
#include "backend/functions/UpdateProfileStageProgress.h"

#include "backend/JsonFields.h"
#include "backend/functions/FunctionReplies.h"

namespace backend::functions {

FunctionReply UpdateProfileStageProgress(const FunctionCall& call) {
    return WithGameData(call, [&](const GameData& gameData) {
        const std::int64_t latest = gameData.LastStageUpdateTime();
        return DecideOnOwnProfile(
            call, [latest](nlohmann::json& profile, DecisionLedger&, std::vector<ProfileChange::Decided>&) {
                // A missing stamp is the earliest.
                const std::int64_t stamp =
                    IntegerField(profile.value("LastStageUpdateTime", nlohmann::json()), "value").value_or(0);
                // Equal stamps are refused too: against a latest of 500, a stored 499 goes on and
                // a stored 500 does not.
                if (stamp >= latest) {
                    return Reply(ReplyCode::ProfileUpdateStageProgressInvalidTime);
                }
                profile["LastStageUpdateTime"] = {{"value", latest}};
                // Answered after the assignment, so the client receives the new stamp.
                return Reply(ReplyCode::Success, profile);
            });
    });
}

}  // namespace backend::functions
