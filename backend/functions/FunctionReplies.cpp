#include "backend/functions/FunctionReplies.h"

#include "backend/JsonFields.h"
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

nlohmann::json StoredGameData(const FunctionCall& call) {
    const DatabaseReply read =
        call.database.Get("GameSettings/" + std::string(kGameSettingsVersion) + "/GameData");
    return read.outcome == DatabaseReply::Outcome::Done ? read.value : nlohmann::json();
}

nlohmann::json GameDataEntry(const nlohmann::json& gameData, const char* list, const char* key,
                             const std::string& id) {
    if (!gameData.is_object() || !gameData.contains(list) || !gameData[list].is_array()) {
        return nullptr;
    }
    for (const nlohmann::json& entry : gameData[list]) {
        if (entry.is_object() && TextField(entry, key) == id) {
            return entry;
        }
    }
    return nullptr;
}

FunctionReply DecideOnOwnProfile(const FunctionCall& call, const ProfileDecision& decide) {
    FunctionReply reply = Reply(ReplyCode::ProfileNotFound);
    const DatabaseReply changed =
        call.database.ChangeProfile([&](const nlohmann::json& stored, DecisionLedger& ledger) {
            if (!stored.is_object()) {
                return ProfileChange{};
            }
            ProfileChange change{stored, {}};
            reply = decide(*change.profileStats, ledger, change.decided);
            if (reply.status != static_cast<int>(ReplyCode::Success) || change.profileStats == stored) {
                change.profileStats.reset();
            }
            return change;
        });
    if (changed.outcome != DatabaseReply::Outcome::Done) {
        return Reply(ReplyCode::BadRequest, {{"error", changed.problem}});
    }
    return reply;
}

}  // namespace backend::functions
