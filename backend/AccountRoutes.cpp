#include "backend/AccountRoutes.h"

#include <functional>
#include <map>

#include "backend/FormFields.h"
#include "backend/HttpReplies.h"
#include "platform/crypto/Crypto.h"

namespace backend {
namespace {

using Operation = nlohmann::json (Accounts::*)(const nlohmann::json&);

const std::map<std::string, Operation, std::less<>>& Operations() {
    static const std::map<std::string, Operation, std::less<>> operations = {
        {"signUp", &Accounts::SignUp},
        {"signInWithPassword", &Accounts::SignInWithPassword},
        {"signInWithIdp", &Accounts::SignInWithIdp},
        {"update", &Accounts::Update},
        {"lookup", &Accounts::Lookup},
        {"sendOobCode", &Accounts::SendOobCode},
    };
    return operations;
}

void ReplyAuthError(httplib::Response& response, int status, const std::string& code) {
    ReplyJson(response, status, {{"error", {{"code", status}, {"message", code}}}});
}

}  // namespace

void AccountRoutes::Mount(httplib::Server& server) {
    // Both services check the key and report refusals the same way.
    const auto guarded = [this](std::function<nlohmann::json(const httplib::Request&)> answer) {
        return [this, answer = std::move(answer)](const httplib::Request& request,
                                                  httplib::Response& response) {
            const std::string key = request.get_param_value("key");
            if (!platform::Crypto::ConstantTimeEquals(platform::AsBytes(key), platform::AsBytes(apiKey_))) {
                ReplyAuthError(response, 400, "INVALID_API_KEY");
                return;
            }
            try {
                ReplyJson(response, 200, answer(request));
            } catch (const AuthError& error) {
                ReplyAuthError(response, 400, error.what());
            }
        };
    };
    server.Post(R"(/identitytoolkit/v1/accounts:(\w+))", guarded([this](const httplib::Request& request) {
                    const auto operation = Operations().find(request.matches[1].str());
                    if (operation == Operations().end()) {
                        throw AuthError("INVALID_REQUEST");
                    }
                    const nlohmann::json body = ParsedBody(request);
                    if (!body.is_object()) {
                        throw AuthError("INVALID_JSON_PAYLOAD");
                    }
                    return std::invoke(operation->second, accounts_, body);
                }));
    server.Post("/securetoken/v1/token", guarded([this](const httplib::Request& request) {
                    const std::optional<FormFields> form = FormFields::Parse(request.body);
                    if (!form) {
                        throw AuthError("INVALID_REQUEST");
                    }
                    return accounts_.Refresh(form->Find("grant_type").value_or(""),
                                             form->Find("refresh_token").value_or(""));
                }));
}

}  // namespace backend
