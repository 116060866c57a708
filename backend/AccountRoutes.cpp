/*
 * Turns the HTTP requests of the account and token services into calls on Accounts, and its
 * refusals into JSON errors. Mount builds one handler for the named operations and one for the
 * refresh, and registers each under two prefixes. A handler checks the API key first, then reads
 * the body, then runs the method inside `answered`, which catches AuthError. The handlers keep
 * `this`, so this object and the accounts and settings it refers to must outlive the router's use
 * of them.
 */
#include "backend/AccountRoutes.h"

#include <functional>
#include <map>

#include "backend/FormFields.h"
#include "backend/JsonBody.h"
#include "backend/JsonFields.h"
#include "platform/crypto/Crypto.h"

namespace backend {
namespace {

using Operation = nlohmann::json (Accounts::*)(const nlohmann::json&);

// Keyed by the text after "accounts:" in the path. Every method here takes the JSON body alone,
// which is why Refresh, with its two texts, has a route of its own.
const std::map<std::string, Operation, std::less<>>& Operations() {
    static const std::map<std::string, Operation, std::less<>> operations = {
        {"signUp", &Accounts::SignUp},
        {"signInWithPassword", &Accounts::SignInWithPassword},
        {"signInWithIdp", &Accounts::SignInWithIdp},
        {"update", &Accounts::Update},
        {"lookup", &Accounts::Lookup},
        {"sendOobCode", &Accounts::SendOobCode},
        {"delete", &Accounts::Delete},
    };
    return operations;
}

// The message is the code itself: a bad address gives status 400 with "INVALID_EMAIL" as the
// message.
HttpResponse AuthRefusal(const std::string& code) {
    return HttpResponse::Json(400, {{"error", {{"code", 400}, {"message", code}}}});
}

// The grant of a refresh, from a form or a JSON body, under either field name the clients use.
std::pair<std::string, std::string> RefreshFields(const HttpRequest& request, int maxDepth) {
    // `find` hides which format the body came in. `body` and `form` are declared out here because
    // the lambdas refer to them and are called after the branches have ended.
    std::function<std::optional<std::string>(const char*)> find;
    JsonBody body;
    std::optional<FormFields> form;
    // Only the start is compared, so "application/json; charset=utf-8" counts as well. Any other
    // type is read as a form.
    if (request.Header("Content-Type").starts_with("application/json")) {
        body = JsonBody::OfRequest(request, maxDepth);
        if (!body.value.is_object()) {
            throw AuthError(body.problem == JsonBody::Problem::TooDeep
                                ? "INVALID_JSON_PAYLOAD : " + body.ProblemText(maxDepth)
                                : "INVALID_JSON_PAYLOAD");
        }
        find = [&body](const char* name) {
            return HasField(body.value, name) ? std::optional(TextField(body.value, name)) : std::nullopt;
        };
    } else {
        form = FormFields::Parse(request.body);
        if (!form) {
            throw AuthError("INVALID_REQUEST");
        }
        find = [&form](const char* name) { return form->Find(name); };
    }
    // The second name counts only when the first is absent. With neither the text is empty, which
    // Accounts::Refresh refuses with a code of its own.
    const auto either = [&find](const char* name, const char* otherName) {
        return find(name).value_or(find(otherName).value_or(""));
    };
    return {either("grant_type", "grantType"), either("refresh_token", "refreshToken")};
}

}  // namespace

void AccountRoutes::Mount(Router& router) {
    // Both services check the key and report refusals the same way.
    const auto keyed = [this](const HttpRequest& request) {
        return platform::Crypto::ConstantTimeEquals(platform::AsBytes(request.Param("key")),
                                                    platform::AsBytes(settings_.apiKey));
    };
    // Only AuthError becomes an answer here; other exceptions pass on to the handler's caller.
    const auto answered = [](const std::function<nlohmann::json()>& answer) {
        try {
            return HttpResponse::Json(200, answer());
        } catch (const AuthError& error) {
            return AuthRefusal(error.what());
        }
    };
    const Handler account = [this, keyed, answered](const HttpRequest& request) -> Answer {
        if (!keyed(request)) {
            return AuthRefusal("INVALID_API_KEY");
        }
        const auto operation = Operations().find(request.capture);
        if (operation == Operations().end()) {
            return AuthRefusal("INVALID_REQUEST");
        }
        JsonBody body = JsonBody::OfRequest(request, settings_.maxJsonDepth);
        // Asked before the test for an object, so that a body nested too deeply is told the limit
        // and not just that it is invalid.
        if (body.problem == JsonBody::Problem::TooDeep) {
            return AuthRefusal("INVALID_JSON_PAYLOAD : " + body.ProblemText(settings_.maxJsonDepth));
        }
        if (!body.value.is_object()) {
            return AuthRefusal("INVALID_JSON_PAYLOAD");
        }
        // Has to be asked before the next statement moves the body away.
        const bool hashes = Accounts::HashesPassword(body.value);
        // Owns the body, so it can still run after this handler has returned. The inner lambda may
        // use references because `answered` calls it at once.
        auto run = [this, answered, method = operation->second, value = std::move(body.value)] {
            return answered([&] { return std::invoke(method, accounts_, value); });
        };
        // Work that may hash a password is handed back as PasswordWork instead of being run in
        // this handler.
        if (hashes) {
            return PasswordWork(std::move(run));
        }
        return run();
    };
    const Handler refresh = [this, keyed, answered](const HttpRequest& request) -> Answer {
        if (!keyed(request)) {
            return AuthRefusal("INVALID_API_KEY");
        }
        // RefreshFields throws AuthError too, so it has to run inside `answered`.
        return answered([&] {
            const auto [grantType, refreshToken] = RefreshFields(request, settings_.maxJsonDepth);
            return accounts_.Refresh(grantType, refreshToken);
        });
    };
    // Today's paths and the ones the cloud's local emulator serves, alike.
    const auto limit = static_cast<std::size_t>(settings_.serviceBodyBytes);
    for (const char* service : {"/identitytoolkit/v1", "/identitytoolkit.googleapis.com/v1"}) {
        router.Add("POST", std::string(service) + "/accounts:*", limit, account);
    }
    for (const char* service : {"/securetoken/v1", "/securetoken.googleapis.com/v1"}) {
        router.Add("POST", std::string(service) + "/token", limit, refresh);
    }
}

}  // namespace backend
