/*
 * Keeps one signed-in player with their tokens, in memory and in a session file, and talks to the
 * account service in chained tasks. Public calls build a request, Account and Post send it, and
 * sign-ins and links then look up the profile before Install replaces the session and tells the
 * handlers. IdToken hands out the stored token or refreshes it first, and the calls that change an
 * account start from it. All of this sits in a shared state under one mutex, which continuations
 * hold on to, so an answer may arrive after the client is destroyed.
 */
#include "platform/cloud/CloudAuth.h"

#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/cloud/JsonText.h"
#include "platform/crypto/SignedToken.h"
#include "platform/prefs/DataFolder.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Tokens are used until five minutes before they expire.
constexpr std::int64_t kRefreshMarginSeconds = 300;

struct Refusal {
    AuthError code;
    const char* description;
};

// The service's message codes, and what the game is told.
const std::map<std::string, Refusal, std::less<>>& Refusals() {
    static const std::map<std::string, Refusal, std::less<>> refusals = {
        {"INVALID_API_KEY", {AuthError::InvalidApiKey, "The API key is not valid."}},
        {"EMAIL_EXISTS", {AuthError::EmailExists, "The email address is already in use by another account."}},
        {"EMAIL_NOT_FOUND", {AuthError::EmailNotFound, "There is no user record for this email address."}},
        {"INVALID_PASSWORD", {AuthError::InvalidPassword, "The password is invalid."}},
        {"INVALID_EMAIL", {AuthError::InvalidEmail, "The email address is badly formatted."}},
        {"WEAK_PASSWORD", {AuthError::WeakPassword, "The password must be 6 characters long or more."}},
        {"MISSING_PASSWORD", {AuthError::MissingPassword, "A password is required."}},
        {"INVALID_ID_TOKEN", {AuthError::InvalidIdToken, "The user's credential is no longer valid."}},
        {"TOKEN_EXPIRED", {AuthError::TokenExpired, "The user's credential has expired."}},
        {"INVALID_REFRESH_TOKEN", {AuthError::InvalidRefreshToken, "The user's session is no longer valid."}},
        {"CREDENTIAL_TOO_OLD_LOGIN_AGAIN",
         {AuthError::RequiresRecentLogin, "This operation requires a recent sign-in."}},
        {"FEDERATED_USER_ID_ALREADY_LINKED",
         {AuthError::CredentialAlreadyInUse,
          "This credential is already associated with a different user account."}},
        {"INVALID_IDP_RESPONSE",
         {AuthError::InvalidCredential, "The supplied auth credential is malformed or has expired."}},
    };
    return refusals;
}

// Ends in one of three ways: a transport failure, a known code with its own text, or a general
// failure that quotes the code. For example "WEAK_PASSWORD : too short" is cut at the first space
// to WEAK_PASSWORD and found in the table. A body that is not JSON leaves the code empty, and the
// response's own error text is quoted instead.
TaskError ErrorOf(const HttpResponse& response) {
    if (response.TransportFailed()) {
        return {"A network error occurred: " + response.error, static_cast<int>(AuthError::NetworkError)};
    }
    const Json body = Json::parse(response.body, nullptr, false);
    std::string message;
    if (body.is_object() && body.contains("error") && body["error"].is_object() &&
        body["error"].contains("message") && body["error"]["message"].is_string()) {
        message = body["error"]["message"].get<std::string>();
    }
    // The service may follow the code with " : <detail>".
    const std::string code = message.substr(0, message.find_first_of(" :"));
    if (const auto match = Refusals().find(code); match != Refusals().end()) {
        return {match->second.description, static_cast<int>(match->second.code)};
    }
    return {"The account service refused the request (" + (code.empty() ? response.error : code) + ").",
            static_cast<int>(AuthError::Failure)};
}

// A missing key, a value that is not a string and an object that is not one all give an empty
// text, which callers treat as absent. The contains check must come first, because reading a
// missing key of a const JSON object is undefined.
std::string Text(const Json& object, const char* key) {
    return object.is_object() && object.contains(key) && object[key].is_string()
               ? object[key].get<std::string>()
               : std::string();
}

// Reads both the service's look-up answer and the session file, which is why ProfileJson writes
// the service's own key names.
CloudUser::Profile ProfileFrom(const Json& user) {
    CloudUser::Profile profile;
    profile.uid = Text(user, "localId");
    profile.displayName = Text(user, "displayName");
    profile.email = Text(user, "email");
    if (user.contains("providerUserInfo") && user["providerUserInfo"].is_array()) {
        for (const Json& entry : user["providerUserInfo"]) {
            profile.providers.push_back({Text(entry, "providerId"), Text(entry, "federatedId"),
                                         Text(entry, "displayName"), Text(entry, "email"),
                                         Text(entry, "photoUrl")});
        }
    }
    return profile;
}

// The inverse of ProfileFrom, and the two must change together. A key renamed only here would come
// back empty after a restart, and an empty localId makes Restore reject the whole file.
Json ProfileJson(const CloudUser::Profile& profile) {
    Json providers = Json::array();
    for (const UserProvider& provider : profile.providers) {
        providers.push_back({{"providerId", provider.providerId},
                             {"federatedId", provider.uid},
                             {"displayName", provider.displayName},
                             {"email", provider.email},
                             {"photoUrl", provider.photoUrl}});
    }
    return {{"localId", profile.uid},
            {"displayName", profile.displayName},
            {"email", profile.email},
            {"providerUserInfo", providers}};
}

}  // namespace

std::string CloudUser::UserId() const {
    std::lock_guard lock(mutex_);
    return profile_.uid;
}

std::string CloudUser::DisplayName() const {
    std::lock_guard lock(mutex_);
    return profile_.displayName;
}

std::string CloudUser::Email() const {
    std::lock_guard lock(mutex_);
    return profile_.email;
}

// A display name alone does not count: a player stays anonymous until an email or a linked
// provider appears.
bool CloudUser::IsAnonymous() const {
    std::lock_guard lock(mutex_);
    return profile_.email.empty() && profile_.providers.empty();
}

std::vector<UserProvider> CloudUser::Providers() const {
    std::lock_guard lock(mutex_);
    return profile_.providers;
}

// Replaces the profile inside the same object, so a pointer the game already holds shows the new
// data.
void CloudUser::Update(Profile profile) {
    std::lock_guard lock(mutex_);
    profile_ = std::move(profile);
}

void CloudUser::SetDisplayName(std::string name) {
    std::lock_guard lock(mutex_);
    profile_.displayName = std::move(name);
}

AuthCredential AuthCredential::EmailPassword(std::string email, std::string password) {
    AuthCredential credential;
    credential.providerId_ = "password";
    credential.fields_ = {{"email", std::move(email)}, {"password", std::move(password)}};
    return credential;
}

AuthCredential AuthCredential::PlayGames(std::string serverAuthCode) {
    return Provider("playgames.google.com", "serverAuthCode", std::move(serverAuthCode));
}

// `field` is the name under which the provider's proof is sent, so a new provider needs only its
// id and that name.
AuthCredential AuthCredential::Provider(std::string providerId, std::string field, std::string proof) {
    AuthCredential credential;
    credential.providerId_ = std::move(providerId);
    credential.fields_ = {{std::move(field), std::move(proof)}};
    return credential;
}

// Everything the client is, shared with the requests in flight so that they can end safely after it.
struct CloudAuth::State : std::enable_shared_from_this<State> {
    HttpClient& http;
    CloudAuthOptions options;

    // Guards everything below. A player's own mutex may be taken while this one is held;
    // CloudUser's methods never take this one, so the order cannot turn round.
    mutable std::mutex mutex;
    bool closed = false;
    std::shared_ptr<CloudUser> user;
    std::string idToken;
    std::string refreshToken;
    std::int64_t expiresAt = 0;
    // Kept after it has finished, so its presence alone does not mean that a refresh is running;
    // IsDone decides.
    std::optional<Task<std::string>> refreshing;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> handlers;
    std::uint64_t lastHandler = 0;

    State(HttpClient& client, CloudAuthOptions settings) : http(client), options(std::move(settings)) {
        if (!options.clock) {
            options.clock = SystemMilliseconds;
        }
    }

    // Sends `request` to `url` with the API key; hands back the answer's JSON, or the service's refusal.
    Task<Json> Post(std::string url, HttpRequest request) {
        TaskSource<Json> source;
        // Address, key and timeout are set here for every request, so callers pass requests with
        // an empty address.
        request.url = WithQuery(std::move(url), {{"key", options.apiKey}});
        request.timeout = options.requestTimeout;
        // Held across both the check and the send, so that once the destructor has set `closed` no
        // request reaches `http`, which is only a reference. Callers must not hold the mutex
        // themselves.
        std::lock_guard lock(mutex);
        if (closed) {
            source.SetCanceled();
            return source.GetTask();
        }
        http.Send(std::move(request), [source](const HttpResponse& response) {
            if (!response.Succeeded()) {
                source.SetError(ErrorOf(response));
                return;
            }
            Json answer = Json::parse(response.body, nullptr, false);
            // Parsing without exceptions gives a discarded value for malformed text, which is not
            // an object either, so this one check covers both cases.
            if (!answer.is_object()) {
                source.SetError({"The account service answered with text that is not a JSON object.",
                                 static_cast<int>(AuthError::Failure)});
                return;
            }
            source.SetResult(std::move(answer));
        });
        return source.GetTask();
    }

    Task<Json> Account(const std::string& operation, const Json& body) {
        std::optional<std::string> text = JsonText(body);
        if (!text) {
            return FaultedTask<Json>({"The request holds text that is not UTF-8; nothing was sent.",
                                      static_cast<int>(AuthError::Failure)});
        }
        return Post(options.authHost + "/v1/accounts:" + operation,
                    HttpRequest::Json(HttpMethod::Post, {}, std::move(*text)));
    }

    // Ends `source` with the answer of `task` passed through `next`, or with the task's own end.
    template <class T, class Next>
    void Then(const Task<Json>& task, TaskSource<T> source, Next next) {
        // PassOnFailure returns true when it has already ended `source`, so `next` sees successful
        // answers only and has to end `source` itself.
        task.ContinueWith([source, next = std::move(next)](const Task<Json>& answered) {
            if (!PassOnFailure(answered, source)) {
                next(answered.Result(), source);
            }
        });
    }

    // A sign-in answer holds the new tokens; the player's full profile comes from a look-up.
    Task<UserPointer> SignIn(const Task<Json>& answer) {
        TaskSource<UserPointer> source;
        Then(answer, source,
             [self = shared_from_this()](const Json& session, const TaskSource<UserPointer>& done) {
                 // The tokens travel along in the captures and nothing is stored yet. If the
                 // look-up fails, the player signed in before stays in place with their own
                 // tokens.
                 const std::string token = Text(session, "idToken");
                 const std::string refresh = Text(session, "refreshToken");
                 self->Then(self->Account("lookup", {{"idToken", token}}), done,
                            [self, token, refresh, expiresIn = Text(session, "expiresIn")](
                                const Json& lookup, const TaskSource<UserPointer>& finished) {
                                if (!lookup.contains("users") || !lookup["users"].is_array() ||
                                    lookup["users"].empty()) {
                                    finished.SetError({"The account service returned no user.",
                                                       static_cast<int>(AuthError::Failure)});
                                    return;
                                }
                                finished.SetResult(self->Install(ProfileFrom(lookup["users"][0]), token,
                                                                 refresh, expiresIn));
                            });
             });
        return source.GetTask();
    }

    std::int64_t NowSeconds() const { return options.clock() / 1000; }

    // The token's own "exp" claim wins; otherwise the lifetime is added to the clock. At
    // 1,700,000,000,000 ms a lifetime of "3600" gives 1,700,003,600, and with the margin of 300
    // the token serves through second 1,700,003,299. An empty or unreadable lifetime counts as 0,
    // so the next use refreshes.
    std::int64_t ExpiryOf(const std::string& token, const std::string& expiresIn) const {
        if (const std::optional<Json> claims = SignedToken::ReadClaims(token);
            claims && claims->contains("exp") && (*claims)["exp"].is_number_integer()) {
            return (*claims)["exp"].get<std::int64_t>();
        }
        return NowSeconds() + std::atoll(expiresIn.c_str());
    }

    // Makes `profile` the signed-in player with these tokens; raises the notice when the player changed.
    UserPointer Install(CloudUser::Profile profile, const std::string& token, const std::string& refresh,
                        const std::string& expiresIn) {
        std::shared_ptr<CloudUser> current;
        bool changed = false;
        {
            std::lock_guard lock(mutex);
            // The same uid keeps the same object and raises no notice, as when a credential is
            // linked or a player signs in again. Another uid gets a new object, and pointers to
            // the former player go on showing that player.
            if (user && user->UserId() == profile.uid) {
                user->Update(std::move(profile));
            } else {
                user = std::make_shared<CloudUser>(std::move(profile));
                changed = true;
            }
            idToken = token;
            refreshToken = refresh;
            expiresAt = ExpiryOf(token, expiresIn);
            // Copied under the lock, since a sign-out on another thread or from a handler may
            // clear `user` before the return.
            current = user;
            SaveLocked();
        }
        // Outside the lock, because RaiseStateChanged takes it again and handlers may well ask for
        // CurrentUser.
        if (changed) {
            RaiseStateChanged();
        }
        return current;
    }

    void RaiseStateChanged() {
        // Handlers run from a copy without the lock, so they can add or remove handlers or sign
        // out. One removed after the copy was made is still called in this round.
        std::vector<std::function<void()>> toCall;
        {
            std::lock_guard lock(mutex);
            for (const auto& [id, handler] : handlers) {
                toCall.push_back(handler);
            }
        }
        for (const std::function<void()>& handler : toCall) {
            handler();
        }
    }

    // Gives the stored token while it is fresh, joins a refresh already under way, or starts one.
    // A forced call skips only the first of these, so it too shares a running refresh.
    Task<std::string> IdToken(bool forceRefresh) {
        std::unique_lock lock(mutex);
        if (!user) {
            return FaultedTask<std::string>(
                {"No user is signed in.", static_cast<int>(AuthError::NoSignedInUser)});
        }
        // The comparison is strict: with exactly 300 seconds left the token is refreshed. An
        // `expiresAt` of 0 always lands there with a real clock.
        if (!forceRefresh && !idToken.empty() && expiresAt - NowSeconds() > kRefreshMarginSeconds) {
            return CompletedTask<std::string>(idToken);
        }
        // Callers asking while a refresh runs share it.
        if (refreshing && !refreshing->IsDone()) {
            return *refreshing;
        }
        TaskSource<std::string> source;
        // Published before the lock is released, so the next caller finds it and does not send the
        // refresh token a second time.
        refreshing = source.GetTask();
        const std::string uid = user->UserId();
        HttpRequest request = HttpRequest::FormPost(
            {}, {{"grant_type", "refresh_token"}, {"refresh_token", refreshToken}}, std::chrono::seconds(0));
        // Post locks the same mutex, so holding it any longer would deadlock.
        lock.unlock();
        Then(Post(options.tokenHost + "/v1/token", std::move(request)), source,
             [self = shared_from_this(), uid](const Json& answer, const TaskSource<std::string>& done) {
                 // The token endpoint names its fields with underscores, such as id_token and
                 // expires_in, whereas the account endpoints answer with idToken and expiresIn.
                 const std::string token = Text(answer, "id_token");
                 {
                     std::lock_guard relock(self->mutex);
                     // A player who signed out or was replaced meanwhile keeps their own tokens.
                     if (self->user && self->user->UserId() == uid) {
                         self->idToken = token;
                         self->refreshToken = Text(answer, "refresh_token");
                         self->expiresAt = self->ExpiryOf(token, Text(answer, "expires_in"));
                         self->SaveLocked();
                     }
                 }
                 // Whoever asked gets the token even when it was not stored, since it belongs to
                 // the player signed in at the time of asking. The lock is released first, so
                 // continuations can use the client.
                 done.SetResult(token);
             });
        return source.GetTask();
    }

    // Keeps the new tokens of an account update made for `uid`, and lets `change` edit the player.
    void UpdateSession(const std::string& uid, const Json& answer,
                       const std::function<void(CloudUser&)>& change) {
        std::lock_guard lock(mutex);
        if (!user || user->UserId() != uid) {
            return;
        }
        // Runs with the mutex held, so `change` may edit the player, who has a separate mutex, but
        // must not call back into the client.
        change(*user);
        idToken = Text(answer, "idToken");
        refreshToken = Text(answer, "refreshToken");
        expiresAt = ExpiryOf(idToken, Text(answer, "expiresIn"));
        SaveLocked();
    }

    void SignOut() {
        bool hadUser = false;
        {
            std::lock_guard lock(mutex);
            // Remembered so that signing out twice raises the notice once. Resetting `user` drops
            // only the client's share; pointers held elsewhere stay valid.
            hadUser = user != nullptr;
            user.reset();
            idToken.clear();
            refreshToken.clear();
            expiresAt = 0;
            // A later player's callers must not join the former player's refresh. That refresh
            // still ends for those who asked, but its uid check keeps the tokens out of another
            // player's session.
            refreshing.reset();
            SaveLocked();
        }
        if (hadUser) {
            RaiseStateChanged();
        }
    }

    // The session file: the player and their tokens, owner-only, written whole or not at all.
    void SaveLocked() const {
        const std::filesystem::path& file = options.sessionFile;
        if (file.empty()) {
            return;
        }
        std::error_code error;
        // Having no player is saved as having no file, so signing out also removes the tokens from
        // disk. The error code keeps a file that is already missing from throwing.
        if (!user) {
            std::filesystem::remove(file, error);
            return;
        }
        Json session = ProfileJson(
            CloudUser::Profile{user->UserId(), user->DisplayName(), user->Email(), user->Providers()});
        session["idToken"] = idToken;
        session["refreshToken"] = refreshToken;
        session["expiresAt"] = expiresAt;
        // A failed write is only logged: the session goes on in memory, and what is lost is the
        // sign-in at the next start.
        if (!WritePrivateFile(file, session.dump())) {
            engine::Log::Error("CloudAuth: cannot write the session file '" + file.string() + "'.");
        }
    }

    // Takes no lock because only the constructor calls it, before anyone else can reach the state.
    // For the same reason no notice is raised.
    void Restore() {
        const std::filesystem::path& file = options.sessionFile;
        std::error_code error;
        if (file.empty() || !std::filesystem::exists(file, error)) {
            return;
        }
        std::ifstream in(file);
        const Json session = Json::parse(in, nullptr, false);
        // Only the player's id and the refresh token are essential. A missing or expired id token
        // is no damage, as IdToken fetches a new one.
        if (!session.is_object() || Text(session, "localId").empty() ||
            Text(session, "refreshToken").empty()) {
            engine::Log::Error("CloudAuth: the session file '" + file.string() +
                               "' is damaged; starting signed out and keeping it as '.damaged'.");
            // Moved aside because the next save writes to this same path and would otherwise
            // replace it. A rename that fails is ignored and the player still starts signed out.
            std::filesystem::rename(file, file.string() + ".damaged", error);
            return;
        }
        user = std::make_shared<CloudUser>(ProfileFrom(session));
        idToken = Text(session, "idToken");
        refreshToken = Text(session, "refreshToken");
        // An expiry that cannot be read has the token refreshed before its first use.
        const Json expiry = session.value("expiresAt", Json());
        expiresAt = expiry.is_number_integer() ? expiry.get<std::int64_t>() : 0;
    }
};

CloudAuth::CloudAuth(HttpClient& http, CloudAuthOptions options)
    : state_(std::make_shared<State>(http, std::move(options))) {
    state_->Restore();
}

// Stops new requests and drops the handlers, so that a late answer calls nothing in the game.
// Requests already sent still end their tasks, and their answers may still be stored and saved.
CloudAuth::~CloudAuth() {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    state_->handlers.clear();
}

// Ids count up from 1 and are not reused after a removal. The handler is not called on
// registration, so read CurrentUser to learn of a player restored from the session file.
std::uint64_t CloudAuth::AddStateChanged(std::function<void()> handler) {
    std::lock_guard lock(state_->mutex);
    state_->handlers.emplace_back(++state_->lastHandler, std::move(handler));
    return state_->lastHandler;
}

void CloudAuth::RemoveStateChanged(std::uint64_t id) {
    std::lock_guard lock(state_->mutex);
    std::erase_if(state_->handlers, [id](const auto& entry) { return entry.first == id; });
}

UserPointer CloudAuth::CurrentUser() const {
    std::lock_guard lock(state_->mutex);
    return state_->user;
}

Task<UserPointer> CloudAuth::SignInAnonymously() {
    // The same operation as creating an account with an email; leaving out both email and password
    // is what makes it anonymous.
    return state_->SignIn(state_->Account("signUp", {{"returnSecureToken", true}}));
}

Task<UserPointer> CloudAuth::CreateUserWithEmailAndPassword(std::string email, std::string password) {
    return state_->SignIn(
        state_->Account("signUp", {{"email", email}, {"password", password}, {"returnSecureToken", true}}));
}

Task<UserPointer> CloudAuth::SignInWithEmailAndPassword(std::string email, std::string password) {
    return state_->SignIn(state_->Account(
        "signInWithPassword", {{"email", email}, {"password", password}, {"returnSecureToken", true}}));
}

namespace {

// The provider's fields go as form-encoded text inside one JSON string, in the manner of
// "providerId=...&serverAuthCode=...". With an `idToken` the service links the credential to that
// account; without one it signs in.
Json IdpRequest(const AuthCredential& credential, const HttpFields& fields, const std::string& idToken) {
    HttpFields postBody = {{"providerId", credential.ProviderId()}};
    postBody.insert(postBody.end(), fields.begin(), fields.end());
    Json request = {
        {"postBody", FormEncode(postBody)}, {"requestUri", "http://localhost"}, {"returnSecureToken", true}};
    if (!idToken.empty()) {
        request["idToken"] = idToken;
    }
    return request;
}

// Each value goes in as a string and a repeated name keeps the last one. Callers add the boolean
// returnSecureToken themselves.
Json FieldsJson(const HttpFields& fields) {
    Json object = Json::object();
    for (const auto& [name, value] : fields) {
        object[name] = value;
    }
    return object;
}

}  // namespace

Task<UserPointer> CloudAuth::SignInWithCredential(AuthCredential credential) {
    if (credential.IsEmailPassword()) {
        Json request = FieldsJson(credential.fields_);
        request["returnSecureToken"] = true;
        return state_->SignIn(state_->Account("signInWithPassword", request));
    }
    return state_->SignIn(state_->Account("signInWithIdp", IdpRequest(credential, credential.fields_, {})));
}

// First makes sure of a fresh token, which tells the service whose account to link, then runs the
// answer through SignIn. The look-up there brings in the new provider or email, and since the uid
// stays the same the player object is updated in place.
Task<UserPointer> CloudAuth::LinkWithCredential(AuthCredential credential) {
    TaskSource<UserPointer> source;
    // Captures the shared state and not `this`, since the token may arrive after the client is
    // gone; Post then cancels the follow-up request.
    state_->IdToken(false).ContinueWith([state = state_, source, credential](const Task<std::string>& token) {
        if (PassOnFailure(token, source)) {
            return;
        }
        Json request;
        std::string operation;
        if (credential.IsEmailPassword()) {
            operation = "update";
            request = FieldsJson(credential.fields_);
            request["idToken"] = token.Result();
            request["returnSecureToken"] = true;
        } else {
            operation = "signInWithIdp";
            request = IdpRequest(credential, credential.fields_, token.Result());
        }
        state->SignIn(state->Account(operation, request))
            .ContinueWith([source](const Task<UserPointer>& linked) {
                if (!PassOnFailure(linked, source)) {
                    source.SetResult(linked.Result());
                }
            });
    });
    return source.GetTask();
}

Task<void> CloudAuth::UpdateDisplayName(std::string name) {
    TaskSource<void> source;
    const UserPointer user = CurrentUser();
    // Taken before the token is asked for, so that a player who signs in meanwhile does not
    // receive this name locally. With nobody signed in it stays empty and IdToken ends the task
    // with NoSignedInUser.
    const std::string uid = user ? user->UserId() : std::string();
    state_->IdToken(false).ContinueWith([state = state_, source, name, uid](const Task<std::string>& token) {
        if (PassOnFailure(token, source)) {
            return;
        }
        Json request = {{"idToken", token.Result()}, {"displayName", name}, {"returnSecureToken", true}};
        state->Then(state->Account("update", request), source,
                    [state, name, uid](const Json& answer, const TaskSource<void>& done) {
                        // Capturing `name` by reference is enough here, as UpdateSession calls the
                        // function before it returns and does not keep it.
                        state->UpdateSession(uid, answer,
                                             [&name](CloudUser& changed) { changed.SetDisplayName(name); });
                        // Succeeds even if the player has changed since, because the service has
                        // already accepted the new name.
                        done.SetResult();
                    });
    });
    return source.GetTask();
}

Task<void> CloudAuth::SendPasswordResetEmail(std::string email) {
    TaskSource<void> source;
    // Needs no signed-in player and leaves the session alone; only the success of the answer
    // counts, not its content.
    state_->Then(state_->Account("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", email}}),
                 source, [](const Json&, const TaskSource<void>& done) { done.SetResult(); });
    return source.GetTask();
}

Task<std::string> CloudAuth::GetIdToken(bool forceRefresh) {
    return state_->IdToken(forceRefresh);
}

void CloudAuth::SignOut() {
    state_->SignOut();
}

}  // namespace platform
