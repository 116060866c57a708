#pragma once
// The account service: users, their sign-in methods and their tokens, answering in the public REST
// shapes of the cloud's account and token services. Passwords and refresh tokens are stored only as
// hashes; every answer about a user comes from the verified ID token or refresh token, never from a
// uid the client names.

#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backend/IdTokens.h"
#include "backend/ProviderCredentials.h"
#include "platform/sqlite/Sqlite.h"

namespace backend {

// A refused request, carrying the service's error code ("EMAIL_EXISTS", "INVALID_ID_TOKEN", ...).
class AuthError : public std::runtime_error {
public:
    explicit AuthError(const std::string& code) : std::runtime_error(code) {}
};

class Accounts {
public:
    Accounts(platform::SqliteConnection& connection, const IdTokens& tokens,
             const ProviderCredentials& credentials, int passwordIterations);

    // Each takes the request body and answers the reply body, or throws AuthError.
    nlohmann::json SignUp(const nlohmann::json& request);
    nlohmann::json SignInWithPassword(const nlohmann::json& request);
    nlohmann::json SignInWithIdp(const nlohmann::json& request);
    nlohmann::json Update(const nlohmann::json& request);
    nlohmann::json Lookup(const nlohmann::json& request);
    nlohmann::json SendOobCode(const nlohmann::json& request);
    // The token service's refresh, from its form fields.
    nlohmann::json Refresh(std::string_view grantType, std::string_view refreshToken);

private:
    struct User;
    struct Session;

    TokenHolder Holder(const nlohmann::json& request) const;
    std::optional<User> FindUser(std::string_view uid);
    std::optional<User> FindUserByEmail(std::string_view email);
    nlohmann::json ProviderEntries(const User& user);
    std::string CreateUser(std::string_view email, std::string_view passwordHash,
                           std::string_view displayName);
    Session StartSession(const User& user, std::string_view signInProvider, std::int64_t authTime);
    nlohmann::json SessionAnswer(const User& user, const Session& session);
    void TouchLogin(std::string_view uid);
    std::int64_t NowMilliseconds() const { return tokens_.NowSeconds() * 1000; }

    std::mutex mutex_;  // account changes are checked and made as one step
    platform::SqliteConnection& connection_;
    const IdTokens& tokens_;
    const ProviderCredentials& credentials_;
    int passwordIterations_;
};

}  // namespace backend
