#include "backend/AccountRoutes.h"

#include <functional>
#include <map>

#include "backend/FormFields.h"
#include "backend/JsonBody.h"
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

HttpResponse AuthRefusal(const std::string& code) {
    return HttpResponse::Json(400, {{"error", {{"code", 400}, {"message", code}}}});
}

}  // namespace

void AccountRoutes::Mount(Router& router) {
    // Both services check the key and report refusals the same way.
    const auto guarded = [this](std::function<nlohmann::json(const HttpRequest&)> answer) {
        return [this, answer = std::move(answer)](const HttpRequest& request) -> Answer {
            const std::string key = request.Param("key");
            if (!platform::Crypto::ConstantTimeEquals(platform::AsBytes(key),
                                                      platform::AsBytes(settings_.apiKey))) {
                return AuthRefusal("INVALID_API_KEY");
            }
            try {
                return HttpResponse::Json(200, answer(request));
            } catch (const AuthError& error) {
                return AuthRefusal(error.what());
            }
        };
    };
    const auto limit = static_cast<std::size_t>(settings_.serviceBodyBytes);
    router.Add("POST", "/identitytoolkit/v1/accounts:*", limit, guarded([this](const HttpRequest& request) {
                   const auto operation = Operations().find(request.capture);
                   if (operation == Operations().end()) {
                       throw AuthError("INVALID_REQUEST");
                   }
                   const JsonBody body = JsonBody::OfRequest(request, settings_.maxJsonDepth);
                   if (body.problem == JsonBody::Problem::TooDeep) {
                       throw AuthError("INVALID_JSON_PAYLOAD : " + body.ProblemText(settings_.maxJsonDepth));
                   }
                   if (!body.value.is_object()) {
                       throw AuthError("INVALID_JSON_PAYLOAD");
                   }
                   return std::invoke(operation->second, accounts_, body.value);
               }));
    router.Add("POST", "/securetoken/v1/token", limit, guarded([this](const HttpRequest& request) {
                   const std::optional<FormFields> form = FormFields::Parse(request.body);
                   if (!form) {
                       throw AuthError("INVALID_REQUEST");
                   }
                   return accounts_.Refresh(form->Find("grant_type").value_or(""),
                                            form->Find("refresh_token").value_or(""));
               }));
}

}  // namespace backend
