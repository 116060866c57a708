#include "backend/functions/UpdateProfileStageProgress.h"

#include "backend/JsonFields.h"
#include "backend/functions/FunctionReplies.h"

namespace backend::functions {
namespace {

// The milliseconds of a stored {"value": ms}; a missing stamp is the earliest.
std::int64_t Stamp(const nlohmann::json& record, const char* name) {
    return record.is_object() && record.contains(name) ? IntegerField(record[name], "value").value_or(0) : 0;
}

}  // namespace

FunctionReply UpdateProfileStageProgress(const FunctionCall& call) {
    if (std::optional<FunctionReply> wrong = WrongSettingsVersion(call)) {
        return *wrong;
    }
    const std::int64_t latest = Stamp(StoredGameData(call), "LastStageUpdateTime");
    return DecideOnOwnProfile(
        call, [latest](nlohmann::json& profile, DecisionLedger&, std::vector<ProfileChange::Decided>&) {
            if (Stamp(profile, "LastStageUpdateTime") >= latest) {
                return Reply(ReplyCode::ProfileUpdateStageProgressInvalidTime);
            }
            profile["LastStageUpdateTime"] = {{"value", latest}};
            return Reply(ReplyCode::Success, profile);
        });
}

}  // namespace backend::functions
