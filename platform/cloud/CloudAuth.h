#pragma once
// The account client over the account service's REST shape: anonymous, e-mail and password and
// provider sign-in, linking, display name, password-reset mail, ID tokens and sign-out.
//
// Requests end on a transport worker thread, like the state-changed notices. A sign-in that changes
// the signed-in player raises the notice before its task completes, so that whoever continues the
// task finds CurrentUser already set. ID tokens are cached and refreshed five minutes before they
// expire. When a session file is given, the signed-in player is kept in it (readable by the owner
// only) and restored at the next start. Nothing here writes tokens, passwords or codes to the log.
//
// The client must not outlive the HttpClient it runs on; requests still running when it is
// destroyed end canceled.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cloud/Task.h"
#include "platform/cloud/WallClock.h"
#include "platform/http/HttpClient.h"

namespace platform {

// The codes a faulted account task carries in TaskError::code.
enum class AuthError : int {
    None = 0,
    NetworkError,  // no answer from the service
    InvalidApiKey,
    EmailExists,
    EmailNotFound,
    InvalidPassword,
    InvalidEmail,
    WeakPassword,
    MissingPassword,
    InvalidIdToken,
    TokenExpired,
    InvalidRefreshToken,
    RequiresRecentLogin,     // changing the e-mail or password needs a fresh sign-in
    CredentialAlreadyInUse,  // the provider account belongs to another user
    InvalidCredential,       // the provider's proof did not verify
    NoSignedInUser,
    Failure,  // any other refusal
};

// One account the user signs in with ("password", "playgames.google.com", ...).
struct UserProvider {
    std::string providerId;
    std::string uid;  // the user's id at that provider
    std::string displayName;
    std::string email;
    std::string photoUrl;  // the provider account's picture, empty when it has none
};

// The signed-in player. The same object stays current while the same player is signed in, and its
// fields follow that player's changes; read them from any thread.
class CloudUser {
public:
    std::string UserId() const;
    std::string DisplayName() const;
    std::string Email() const;
    bool IsAnonymous() const;
    std::vector<UserProvider> Providers() const;

    struct Profile {
        std::string uid;
        std::string displayName;
        std::string email;
        std::vector<UserProvider> providers;
    };
    explicit CloudUser(Profile profile) : profile_(std::move(profile)) {}
    void Update(Profile profile);
    void SetDisplayName(std::string name);

private:
    mutable std::mutex mutex_;
    Profile profile_;
};

using UserPointer = std::shared_ptr<const CloudUser>;

// A provider's proof of the player, or an e-mail and password.
class AuthCredential {
public:
    static AuthCredential EmailPassword(std::string email, std::string password);
    // A games-services server auth code.
    static AuthCredential PlayGames(std::string serverAuthCode);
    // Any provider the service knows, with the field its proof travels in ("id_token", "access_token").
    static AuthCredential Provider(std::string providerId, std::string field, std::string proof);

    const std::string& ProviderId() const { return providerId_; }
    bool IsEmailPassword() const { return providerId_ == "password"; }

private:
    friend class CloudAuth;
    std::string providerId_;
    HttpFields fields_;  // email/password, or the proof's field
};

struct CloudAuthOptions {
    std::string authHost;   // the account service: {origin}/identitytoolkit
    std::string tokenHost;  // the token service: {origin}/securetoken
    std::string apiKey;
    std::filesystem::path sessionFile;  // empty: the player is not kept across runs
    std::chrono::milliseconds requestTimeout{30000};
    // To judge when a token expires; the system clock by default.
    WallClock clock;
};

class CloudAuth {
public:
    CloudAuth(HttpClient& http, CloudAuthOptions options);
    ~CloudAuth();
    CloudAuth(const CloudAuth&) = delete;
    CloudAuth& operator=(const CloudAuth&) = delete;

    // Raised when a player signs in, another player replaces them, or the player signs out; on the
    // thread that made the change.
    std::uint64_t AddStateChanged(std::function<void()> handler);
    void RemoveStateChanged(std::uint64_t id);

    // The signed-in player, or null.
    UserPointer CurrentUser() const;

    Task<UserPointer> SignInAnonymously();
    Task<UserPointer> CreateUserWithEmailAndPassword(std::string email, std::string password);
    Task<UserPointer> SignInWithEmailAndPassword(std::string email, std::string password);
    Task<UserPointer> SignInWithCredential(AuthCredential credential);
    // Adds the credential to the signed-in player; CredentialAlreadyInUse when it belongs to another.
    Task<UserPointer> LinkWithCredential(AuthCredential credential);
    Task<void> UpdateDisplayName(std::string name);
    Task<void> SendPasswordResetEmail(std::string email);
    // The signed-in player's ID token, from the cache while it has more than five minutes left.
    Task<std::string> GetIdToken(bool forceRefresh = false);
    void SignOut();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
