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

}  // namespace backend::functions
