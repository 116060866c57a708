#pragma once
// What every economy function shares: the reply codes the game's client knows, the settings version
// the server's rules are written for, the replies built from them, and the change of the caller's
// own profile that a function answers from.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/CloudFunctions.h"
#include "backend/functions/GameData.h"
#include "common/rules/EconomyCodes.h"

namespace backend::functions {

using ReplyCode = Brackwyn::Common::Rules::FunctionReplyCode;

// The game settings these rules decide by; a client on others gets BadRequest.
inline constexpr std::string_view kGameSettingsVersion = "v5";

FunctionReply Reply(ReplyCode code, const nlohmann::json& body = nlohmann::json::object());
// BadRequest when the call names other game settings than the server's, else nothing.
std::optional<FunctionReply> WrongSettingsVersion(const FunctionCall& call);

// What `answer` answers with the stored game data, after the checks every function makes first:
// BadRequest for other game settings, GenericError when the game data cannot be read.
FunctionReply WithGameData(const FunctionCall& call,
                           const std::function<FunctionReply(const GameData& gameData)>& answer);

// Decides one call on a copy of the caller's stored `ProfileStats`: the copy is kept only when the
// answer is Success, the IDs put in `decided` whatever the answer.
using ProfileDecision = std::function<FunctionReply(nlohmann::json& profile, DecisionLedger& ledger,
                                                    std::vector<ProfileChange::Decided>& decided)>;
// The decision's answer, taken and committed as one step; ProfileNotFound when the caller has no
// `ProfileStats`.
FunctionReply DecideOnOwnProfile(const FunctionCall& call, const ProfileDecision& decide);
// The same for a call that names itself by `id` within `scope`: its first answer is kept, and a call
// with that ID again gets it without being decided; a call without an ID is decided every time.
FunctionReply DecideOnceOnOwnProfile(const FunctionCall& call, const std::string& scope,
                                     const std::optional<std::string>& id,
                                     const std::function<FunctionReply(nlohmann::json& profile)>& decide);

}  // namespace backend::functions
