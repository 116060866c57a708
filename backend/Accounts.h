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
    // Removes the account of the ID token's user, with its sign-in methods; its refresh tokens stop working.
    nlohmann::json Delete(const nlohmann::json& request);
    // The token service's refresh.
    nlohmann::json Refresh(std::string_view grantType, std::string_view refreshToken);

    // Whether an operation's request hashes a password: such requests take the password threads.
    static bool HashesPassword(const nlohmann::json& request);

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
    // Ends the user's refresh tokens: a refresh with one of them is refused with `reason` from now on.
    void RevokeRefreshTokens(std::string_view uid, std::string_view reason);
    std::int64_t NowMilliseconds() const { return tokens_.NowSeconds() * 1000; }

    // Account changes are checked and made as one step. Password hashing, slow on purpose, happens
    // outside it, so that guessing at one account holds up no other.
    std::mutex mutex_;
    platform::SqliteConnection& connection_;
    const IdTokens& tokens_;
    const ProviderCredentials& credentials_;
    int passwordIterations_;
};

}  // namespace backend
