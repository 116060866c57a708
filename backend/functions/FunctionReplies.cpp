/*
 * Turns a function call into a reply and, where the caller's profile is involved, into one
 * database change. WithGameData puts the version check and the settings read in front of an
 * answer. DecideOnceOnOwnProfile wraps a decision with a replay lookup and runs it through
 * DecideOnOwnProfile, which works on a copy inside the ChangeProfile callback.
 */
#include "backend/functions/FunctionReplies.h"

#include "platform/cloud/JsonText.h"

namespace backend::functions {

FunctionReply Reply(ReplyCode code, const nlohmann::json& body) {
    return {static_cast<int>(code), platform::LossyJsonText(body)};
}

std::optional<FunctionReply> WrongSettingsVersion(const FunctionCall& call) {
    if (call.fields.Find("gameSettingsVersion") == kGameSettingsVersion) {
        return std::nullopt;
    }
    return Reply(ReplyCode::BadRequest,
                 {{"error", "the game settings version is not " + std::string(kGameSettingsVersion)}});
}

FunctionReply WithGameData(const FunctionCall& call,
                           const std::function<FunctionReply(const GameData& gameData)>& answer) {
    // The version is checked first, so a call with other settings costs no database read.
    if (std::optional<FunctionReply> wrong = WrongSettingsVersion(call)) {
        return *wrong;
    }
    const std::optional<GameData> gameData = GameData::Read(call.database);
    if (!gameData) {
        return Reply(ReplyCode::GenericError, {{"error", "the game data cannot be read"}});
    }
    return answer(*gameData);
}

FunctionReply DecideOnOwnProfile(const FunctionCall& call, const ProfileDecision& decide) {
    // This answer stands when the callback returns before deciding.
    FunctionReply reply = Reply(ReplyCode::ProfileNotFound);
    const DatabaseReply changed =
        call.database.ChangeProfile([&](const nlohmann::json& stored, DecisionLedger& ledger) {
            if (!stored.is_object()) {
                return ProfileChange{};
            }
            ProfileChange change;
            change.profileStats.emplace(stored);
            reply = decide(*change.profileStats, ledger, change.decided);
            // Clearing the copy leaves the stored profile as it is, after a refusal as well as
            // after a success that changed nothing. The entries in change.decided still go out.
            if (reply.status != static_cast<int>(ReplyCode::Success) || change.profileStats == stored) {
                change.profileStats.reset();
            }
            return change;
        });
    // A change that is not Done replaces even a Success reply, so the caller is not told of
    // something that was not stored.
    if (changed.outcome != DatabaseReply::Outcome::Done) {
        return Reply(ReplyCode::BadRequest, {{"error", changed.problem}});
    }
    return reply;
}

FunctionReply DecideOnceOnOwnProfile(const FunctionCall& call, const std::string& scope,
                                     const std::optional<std::string>& id,
                                     const std::function<FunctionReply(nlohmann::json& profile)>& decide) {
    return DecideOnOwnProfile(call, [&](nlohmann::json& profile, DecisionLedger& ledger,
                                        std::vector<ProfileChange::Decided>& decided) {
        if (id) {
            // A replay leaves the profile untouched and adds nothing to decided, so a repeated
            // purchase is not charged twice.
            if (const std::optional<nlohmann::json> first = ledger.Find(scope, *id)) {
                return FunctionReply{first->value("status", 200),
                                     platform::LossyJsonText(first->value("body", nlohmann::json()))};
            }
        }
        FunctionReply reply = decide(profile);
        // Refusals are recorded too, so a repeated ID gets the same refusal even if the profile
        // would now allow the action. The reply body must be valid JSON text, or the parse throws.
        if (id) {
            decided.push_back(
                {scope, *id, {{"status", reply.status}, {"body", nlohmann::json::parse(reply.body)}}});
        }
        return reply;
    });
}

}  // namespace backend::functions
