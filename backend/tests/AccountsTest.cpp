// The account and token services through their REST routes: sign-up and sign-in in every form,
// linking, refresh, and what is refused.

#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "backend/tests/BackendFixture.h"
#include "engine/core/Log.h"

namespace backend {
namespace {

// Starts a backend before each test, and tests that need other settings or a restart call Start
// again themselves. The sign-in helpers return the raw reply, so that the same helper serves both
// accepted and refused requests.
class AccountsTest : public BackendFixture {
protected:
    void SetUp() override { Start(); }

    // Sent as a form, with the API key in the query. The token is put in unescaped, so it must
    // hold no character that a form reserves, such as `&` or `+`.
    Reply Refresh(const std::string& refreshToken) {
        return Send("POST", "/securetoken/v1/token?key=" + backend_->Settings().apiKey,
                    "grant_type=refresh_token&refresh_token=" + refreshToken,
                    "application/x-www-form-urlencoded");
    }
    Reply SignUpEmail(const std::string& email, const std::string& password) {
        return Account("signUp", {{"email", email}, {"password", password}, {"returnSecureToken", true}});
    }
    Reply SignInEmail(const std::string& email, const std::string& password) {
        return Account("signInWithPassword",
                       {{"email", email}, {"password", password}, {"returnSecureToken", true}});
    }
    // Builds the form text that carries a provider's credential: for apple.com it is
    // `providerId=apple.com&id_token=` followed by the credential, while playgames.google.com
    // takes it as `serverAuthCode`. With an `idToken` the request links the provider to that
    // token's user instead of signing in on its own.
    Reply SignInWithIdp(const std::string& providerId, const std::string& credential,
                        const std::string& idToken = "") {
        const std::string field = providerId == "playgames.google.com" ? "serverAuthCode" : "id_token";
        nlohmann::json body = {{"postBody", "providerId=" + providerId + "&" + field + "=" + credential},
                               {"requestUri", "http://localhost"},
                               {"returnSecureToken", true}};
        // Left out when empty, so that a plain sign-in does not look like a link with an empty
        // token.
        if (!idToken.empty()) {
            body["idToken"] = idToken;
        }
        return Account("signInWithIdp", body);
    }
    // Checks the status and hands back the code, so one line in a test covers both. It is meant
    // for refusals only, since the body must have an `error.message`.
    std::string ErrorCode(const Reply& reply) {
        EXPECT_EQ(reply.status, 400);
        return reply.body["error"]["message"];
    }
    // The record a user's own token can write: proof that the token names that user.
    void ExpectOwnsRecord(const nlohmann::json& answer) {
        const std::string uid = answer["localId"];
        EXPECT_EQ(Database("PUT", "Users/" + uid + "/Probe", answer["idToken"], 1).status, 200) << uid;
    }
};

// Two guests must be two users. ReadClaims is given no key, so the claims are only compared with
// the reply and the settings here; that the backend accepts the token is shown by the write at the
// end.
TEST_F(AccountsTest, AnonymousSignUpGivesAUserWithTokens) {
    const nlohmann::json first = SignUpAnonymous();
    const nlohmann::json second = SignUpAnonymous();
    EXPECT_NE(first["localId"], second["localId"]);
    EXPECT_EQ(first["expiresIn"], "3600");
    // A guest has no address, and the field is absent rather than empty.
    EXPECT_FALSE(first.contains("email"));
    const std::optional<nlohmann::json> claims =
        platform::SignedToken::ReadClaims(first["idToken"].get<std::string>());
    EXPECT_EQ((*claims)["sub"], first["localId"]);
    EXPECT_EQ((*claims)["aud"], backend_->Settings().projectId);
    // The lifetime inside the token must agree with the `expiresIn` text above: issued at 1000, it
    // ends at 4600.
    EXPECT_EQ((*claims)["exp"].get<std::int64_t>(), (*claims)["iat"].get<std::int64_t>() + 3600);
    EXPECT_EQ((*claims)["firebase"]["sign_in_provider"], "anonymous");
    ExpectOwnsRecord(first);
}

TEST_F(AccountsTest, EmailSignUpAndSignIn) {
    const Reply created = SignUpEmail("Ada@Example.org", "secret-1");
    ASSERT_EQ(created.status, 200);
    EXPECT_EQ(created.body["email"], "ada@example.org");
    const Reply signedIn = SignInEmail("ada@example.org", "secret-1");
    ASSERT_EQ(signedIn.status, 200);
    EXPECT_EQ(signedIn.body["localId"], created.body["localId"]);
    EXPECT_EQ(signedIn.body["registered"], true);
    ExpectOwnsRecord(signedIn.body);

    EXPECT_EQ(ErrorCode(SignUpEmail("ADA@example.org", "another-1")), "EMAIL_EXISTS");
    // The same unused address serves twice, because a refused sign-up creates no account. Five
    // characters are too few, while an empty password is reported as missing, not as weak.
    EXPECT_EQ(ErrorCode(SignUpEmail("bob@example.org", "12345")), "WEAK_PASSWORD");
    EXPECT_EQ(ErrorCode(SignUpEmail("bob@example.org", "")), "MISSING_PASSWORD");
    EXPECT_EQ(ErrorCode(SignUpEmail("not-an-address", "secret-1")), "INVALID_EMAIL");
    EXPECT_EQ(ErrorCode(SignInEmail("ada@example.org", "secret-2")), "INVALID_PASSWORD");
    EXPECT_EQ(ErrorCode(SignInEmail("nobody@example.org", "secret-1")), "EMAIL_NOT_FOUND");
    // Sent directly, since this case needs a key other than the backend's own.
    const Reply wrongKey = Send("POST", "/identitytoolkit/v1/accounts:signUp?key=other", "{}");
    EXPECT_EQ(ErrorCode(wrongKey), "INVALID_API_KEY");
}

// A provider account is known by its provider and subject. It creates a user at the first sign-in,
// finds that user afterwards, and can be joined to a guest only while it belongs to nobody else.
TEST_F(AccountsTest, ProviderSignInCreatesOnceAndLinkingJoinsAccounts) {
    const std::string credential = ProviderCredential("playgames.google.com", "player-7");
    const Reply first = SignInWithIdp("playgames.google.com", credential);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body["providerId"], "playgames.google.com");
    EXPECT_EQ(first.body["federatedId"], "player-7");
    EXPECT_EQ(first.body["displayName"], "Player player-7");
    EXPECT_EQ(SignInWithIdp("playgames.google.com", credential).body["localId"], first.body["localId"]);

    // A guest links a new provider account and keeps its uid.
    const nlohmann::json guest = SignUpAnonymous();
    const Reply linked =
        SignInWithIdp("apple.com", ProviderCredential("apple.com", "apple-1"), guest["idToken"]);
    ASSERT_EQ(linked.status, 200);
    EXPECT_EQ(linked.body["localId"], guest["localId"]);
    // A newly issued credential for the same subject, sent without the guest's token, must still
    // reach the guest's uid, so the link has to be stored with the account.
    EXPECT_EQ(SignInWithIdp("apple.com", ProviderCredential("apple.com", "apple-1")).body["localId"],
              guest["localId"]);
    const Reply lookup = Account("lookup", {{"idToken", linked.body["idToken"]}});
    EXPECT_EQ(lookup.body["users"][0]["providerUserInfo"][0]["providerId"], "apple.com");

    // The games-services account already belongs to the first user.
    EXPECT_EQ(ErrorCode(SignInWithIdp("playgames.google.com", credential, guest["idToken"])),
              "FEDERATED_USER_ID_ALREADY_LINKED");
}

// Each entry is unacceptable in a different way, yet all of them answer the same code, so a caller
// does not learn which check failed.
TEST_F(AccountsTest, UnverifiableCredentialsAreRefused) {
    // The claims are those of a good credential and the expiry lies ten minutes ahead, so the
    // signing key is the only thing that can be refused.
    const std::string forged = platform::SignedToken::Sign(
        {{"iss", "playgames.google.com"}, {"sub", "player-7"}, {"exp", NowSeconds() + 600}},
        platform::AsBytes("guess"));
    for (const auto& [provider, credential] : std::vector<std::pair<std::string, std::string>>{
             {"playgames.google.com", forged},
             {"playgames.google.com",
              ProviderCredential("google.com", "player-7")},  // issued for another provider
             {"playgames.google.com", ProviderCredential("playgames.google.com", "player-7", -1)},  // expired
             {"unknown.example", ProviderCredential("unknown.example", "player-7")},
             {"playgames.google.com", ""},
         }) {
        EXPECT_EQ(ErrorCode(SignInWithIdp(provider, credential)), "INVALID_IDP_RESPONSE") << provider;
    }
}

// A guest who adds an address and a password keeps the uid, so the record stored under it stays
// theirs. The second half separates changes that need a recent sign-in from those that only need a
// valid token.
TEST_F(AccountsTest, GuestLinksAnEmailAndChangesNeedARecentSignIn) {
    const nlohmann::json guest = SignUpAnonymous();
    const Reply linked = Account("update", {{"idToken", guest["idToken"]},
                                            {"email", "guest@example.org"},
                                            {"password", "secret-1"},
                                            {"displayName", "Guest"},
                                            {"returnSecureToken", true}});
    ASSERT_EQ(linked.status, 200);
    EXPECT_EQ(linked.body["localId"], guest["localId"]);
    EXPECT_EQ(linked.body["displayName"], "Guest");
    EXPECT_EQ(SignInEmail("guest@example.org", "secret-1").body["localId"], guest["localId"]);

    const nlohmann::json other = SignUpAnonymous();
    EXPECT_EQ(ErrorCode(Account("update", {{"idToken", other["idToken"]}, {"email", "guest@example.org"}})),
              "EMAIL_EXISTS");

    // Ten minutes is too old for a password change but well within the token's hour, 600 of 3600
    // seconds. The refusal therefore comes from the age of the sign-in, and the same token can
    // still change the display name.
    AdvanceSeconds(10 * 60);
    EXPECT_EQ(ErrorCode(Account("update", {{"idToken", linked.body["idToken"]}, {"password", "secret-2"}})),
              "CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
    EXPECT_EQ(Account("update", {{"idToken", linked.body["idToken"]}, {"displayName", "Renamed"}}).status,
              200);
    EXPECT_EQ(ErrorCode(Account("update", {{"idToken", "forged"}, {"displayName", "X"}})),
              "INVALID_ID_TOKEN");
}

TEST_F(AccountsTest, RefreshGivesAFreshTokenForTheSameUser) {
    const nlohmann::json user = SignUpAnonymous();
    // A minute past the lifetime, so the result does not hang on how the exact second of expiry is
    // treated.
    AdvanceSeconds(IdTokens::kLifetimeSeconds + 60);
    EXPECT_EQ(ErrorCode(Account("lookup", {{"idToken", user["idToken"]}})), "TOKEN_EXPIRED");
    const Reply refreshed = Refresh(user["refreshToken"]);
    ASSERT_EQ(refreshed.status, 200);
    // The token service answers in snake case, `user_id` and `expires_in`, where the account
    // service has `localId` and `expiresIn`.
    EXPECT_EQ(refreshed.body["user_id"], user["localId"]);
    EXPECT_EQ(refreshed.body["token_type"], "Bearer");
    EXPECT_EQ(refreshed.body["expires_in"], "3600");
    // The answer is repacked under the account service's names, which ExpectOwnsRecord reads.
    ExpectOwnsRecord({{"localId", user["localId"]}, {"idToken", refreshed.body["id_token"]}});
    EXPECT_EQ(ErrorCode(Refresh("unknown")), "INVALID_REFRESH_TOKEN");
}

// All cases send the same refresh token, so a refresh must not use it up.
TEST_F(AccountsTest, RefreshTakesAFormOrJsonOnEitherPathAndAnswersAnAccessToken) {
    const nlohmann::json user = SignUpAnonymous();
    const std::string refreshToken = user["refreshToken"];
    // Both paths are tried with a form and with JSON. The JSON fields come once in snake case and
    // once in camel case, and the last content type has a charset parameter, which must not keep
    // the body from being read as JSON.
    const struct {
        const char* path;
        std::string body;
        const char* contentType;
    } cases[] = {
        {"/securetoken/v1/token", "grant_type=refresh_token&refresh_token=" + refreshToken,
         "application/x-www-form-urlencoded"},
        {"/securetoken.googleapis.com/v1/token", "grant_type=refresh_token&refresh_token=" + refreshToken,
         "application/x-www-form-urlencoded"},
        {"/securetoken/v1/token",
         nlohmann::json{{"grant_type", "refresh_token"}, {"refresh_token", refreshToken}}.dump(),
         "application/json"},
        {"/securetoken.googleapis.com/v1/token",
         nlohmann::json{{"grantType", "refresh_token"}, {"refreshToken", refreshToken}}.dump(),
         "application/json; charset=utf-8"},
    };
    for (const auto& c : cases) {
        const Reply reply =
            Send("POST", std::string(c.path) + "?key=" + backend_->Settings().apiKey, c.body, c.contentType);
        ASSERT_EQ(reply.status, 200) << c.path << " " << c.body;
        EXPECT_EQ(reply.body["user_id"], user["localId"]);
        EXPECT_EQ(reply.body["access_token"], reply.body["id_token"]);
        ExpectOwnsRecord({{"localId", user["localId"]}, {"idToken", reply.body["access_token"]}});
    }
    // The refresh token is still good here, so only the grant type can be the cause of the
    // refusal.
    const Reply wrongGrant = Send(
        "POST", "/securetoken/v1/token?key=" + backend_->Settings().apiKey,
        nlohmann::json{{"grantType", "password"}, {"refreshToken", refreshToken}}.dump(), "application/json");
    EXPECT_EQ(ErrorCode(wrongGrant), "INVALID_GRANT_TYPE");
}

// The account is made once and then used under both prefixes, so the two must lead to the same
// users and not merely answer in the same shape.
TEST_F(AccountsTest, BothRouteFormsAnswerAlike) {
    SignUpEmail("ada@example.org", "secret-1");
    for (const char* service : {"/identitytoolkit/v1", "/identitytoolkit.googleapis.com/v1"}) {
        const std::string key = "?key=" + backend_->Settings().apiKey;
        // The body leaves out `returnSecureToken`, yet the reply must hold the `idToken` that the
        // lookup below sends.
        const Reply signedIn =
            Send("POST", std::string(service) + "/accounts:signInWithPassword" + key,
                 nlohmann::json{{"email", "ada@example.org"}, {"password", "secret-1"}}.dump());
        ASSERT_EQ(signedIn.status, 200) << service;
        EXPECT_EQ(signedIn.body["email"], "ada@example.org");
        const Reply lookup = Send("POST", std::string(service) + "/accounts:lookup" + key,
                                  nlohmann::json{{"idToken", signedIn.body["idToken"]}}.dump());
        EXPECT_EQ(lookup.body["users"][0]["localId"], signedIn.body["localId"]) << service;
        // An unknown method under a known service must answer 400 with an error code, which is
        // what ErrorCode expects, and not a bare missing route.
        EXPECT_EQ(ErrorCode(Send("POST", std::string(service) + "/accounts:unknown" + key, "{}")),
                  "INVALID_REQUEST");
    }
}

// Follows one account through a password change and a deletion, with a second session standing for
// another device. What a refresh answers shows which of the two ended the session: TOKEN_EXPIRED
// after the change, USER_NOT_FOUND after the deletion.
TEST_F(AccountsTest, APasswordChangeOrADeletionEndsTheAccountsRefreshTokens) {
    const Reply created = SignUpEmail("ada@example.org", "secret-1");
    const Reply otherDevice = SignInEmail("ada@example.org", "secret-1");
    const Reply changed = Account("update", {{"idToken", created.body["idToken"]}, {"password", "secret-2"}});
    ASSERT_EQ(changed.status, 200);
    // The session that asked for the change loses its old refresh token as well, and goes on with
    // the one in the reply.
    EXPECT_EQ(ErrorCode(Refresh(created.body["refreshToken"])), "TOKEN_EXPIRED");
    EXPECT_EQ(ErrorCode(Refresh(otherDevice.body["refreshToken"])), "TOKEN_EXPIRED");
    // The session the change answered with, and a display-name change, keep working.
    EXPECT_EQ(Refresh(changed.body["refreshToken"]).status, 200);
    EXPECT_EQ(Account("update", {{"idToken", changed.body["idToken"]}, {"displayName", "Ada"}}).status, 200);
    EXPECT_EQ(ErrorCode(SignInEmail("ada@example.org", "secret-1")), "INVALID_PASSWORD");

    const Reply signedIn = SignInEmail("ada@example.org", "secret-2");
    const Reply deleted = Account("delete", {{"idToken", signedIn.body["idToken"]}});
    ASSERT_EQ(deleted.status, 200);
    // Neither of these tokens was ended by the password change: one came with its reply and the
    // other from a later sign-in. Only the deletion can be what stops them.
    for (const Reply* session : {&changed, &signedIn}) {
        EXPECT_EQ(ErrorCode(Refresh(session->body["refreshToken"])), "USER_NOT_FOUND");
    }
    EXPECT_EQ(ErrorCode(SignInEmail("ada@example.org", "secret-2")), "EMAIL_NOT_FOUND");
    // The ID token has not yet expired, so both refusals come from the missing user, which the two
    // routes report under different codes.
    EXPECT_EQ(ErrorCode(Account("lookup", {{"idToken", signedIn.body["idToken"]}})), "INVALID_ID_TOKEN");
    EXPECT_EQ(ErrorCode(Account("delete", {{"idToken", signedIn.body["idToken"]}})), "USER_NOT_FOUND");
    // The address is free again.
    EXPECT_EQ(SignUpEmail("ada@example.org", "secret-3").status, 200);

    // A deleted provider account signs in as a new user.
    const std::string credential = ProviderCredential("playgames.google.com", "player-7");
    const Reply first = SignInWithIdp("playgames.google.com", credential);
    Account("delete", {{"idToken", first.body["idToken"]}});
    const Reply again = SignInWithIdp("playgames.google.com", credential);
    ASSERT_EQ(again.status, 200);
    // The same credential must not bring back the old uid, or the new user would take over
    // whatever is stored under it.
    EXPECT_NE(again.body["localId"], first.body["localId"]);
}

// Twelve threads keep the backend hashing wrong passwords while the test signs up guests and
// refreshes their tokens. No duration is measured; requests starved by the hashing would show as
// failures or as a test that stalls.
TEST_F(AccountsTest, SignUpsAndRefreshesGoOnWhileWrongPasswordsAreTriedInALoop) {
    BackendSettings settings = TestSettings();
    settings.passwordIterations = 100000;  // a hash takes a noticeable while, as the real ones do
    Start(settings);
    SignUpEmail("ada@example.org", "secret-1");
    // Both are atomic because the guessers and the test's own thread use them at the same time.
    std::atomic<bool> stop = false;
    std::atomic<int> refused = 0;
    std::vector<std::thread> guessers;
    for (int i = 0; i < 12; ++i) {
        // The index is captured by value, since the loop goes on changing it. The two atomics are
        // captured by reference and must outlive the threads, which the joins at the end ensure.
        guessers.emplace_back([this, &stop, &refused, i] {
            httplib::Client client(backend_->Origin());
            const std::string body =
                nlohmann::json{{"email", "ada@example.org"}, {"password", "guess-" + std::to_string(i)}}
                    .dump();
            while (!stop) {
                const httplib::Result result = client.Post(
                    "/identitytoolkit/v1/accounts:signInWithPassword?key=" + backend_->Settings().apiKey,
                    body, "application/json");
                // A request that got no reply is an empty result and is not counted, so `refused`
                // grows only with answers of status 400.
                refused += result && result->status == 400 ? 1 : 0;
            }
        });
    }
    // Makes sure the guessing is under way before the other requests start. The count is a total,
    // so a quick thread may supply several of the twelve.
    while (refused < 12) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 5; ++i) {
        const nlohmann::json user = SignUpAnonymous();
        ExpectOwnsRecord(user);
        EXPECT_EQ(Refresh(user["refreshToken"]).status, 200);
    }
    // Set before the joins, or the loops would never end. Each guesser finishes the request it is
    // in and then leaves; destroying a thread that was not joined would end the whole program.
    stop = true;
    for (std::thread& guesser : guessers) {
        guesser.join();
    }
}

// The address is taken from the account the token names, not from the request, so a guest's valid
// token is refused for lack of one.
TEST_F(AccountsTest, AVerificationMailNeedsAnAccountWithAnAddress) {
    const Reply created = SignUpEmail("ada@example.org", "secret-1");
    const Reply sent =
        Account("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", created.body["idToken"]}});
    EXPECT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body["email"], "ada@example.org");
    const nlohmann::json guest = SignUpAnonymous();
    EXPECT_EQ(
        ErrorCode(Account("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", guest["idToken"]}})),
        "MISSING_EMAIL");
    EXPECT_EQ(ErrorCode(Account("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", "forged"}})),
              "INVALID_ID_TOKEN");
    EXPECT_EQ(
        ErrorCode(Account("sendOobCode", {{"requestType", "EMAIL_SIGNIN"}, {"email", "ada@example.org"}})),
        "INVALID_REQ_TYPE");
}

// Here the request names the address and carries no ID token, as someone who has forgotten the
// password cannot sign in to get one.
TEST_F(AccountsTest, PasswordResetIsRecordedForKnownAddressesOnly) {
    SignUpEmail("ada@example.org", "secret-1");
    const Reply sent =
        Account("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ada@example.org"}});
    EXPECT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body["email"], "ada@example.org");
    EXPECT_EQ(
        ErrorCode(Account("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "x@example.org"}})),
        "EMAIL_NOT_FOUND");
}

TEST_F(AccountsTest, NoSecretReachesTheLogOrTheStoreInTheClear) {
    // The capture begins before the restart, so the lines logged at shutdown and start-up are
    // searched as well.
    engine::LogCapture log;
    Stop();
    Start();
    const Reply created = SignUpEmail("ada@example.org", "password-in-clear");
    const std::string credential = ProviderCredential("playgames.google.com", "player-7");
    const Reply provider = SignInWithIdp("playgames.google.com", credential);
    // The token stands in the URL and the body is broken JSON, so a log line that quoted the
    // refused request in full would give the token away.
    Send("PUT", "/Users/x.json?auth=" + created.body["idToken"].get<std::string>(), "{");  // a refused write
    // Stopped before the search, so the lines logged while stopping are included and the store is
    // no longer being written.
    Stop();
    const std::vector<std::string> secrets = {"password-in-clear", created.body["idToken"],
                                              created.body["refreshToken"], credential,
                                              provider.body["idToken"]};
    for (const engine::LogLine& line : log.Lines()) {
        for (const std::string& secret : secrets) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
    // The write-ahead journal is read too, because recent writes can be there and not yet in the
    // main file. If it was removed when the store closed, it reads as empty.
    std::ifstream store(dataFolder_ / "backend.sqlite", std::ios::binary);
    std::ifstream journal(dataFolder_ / "backend.sqlite-wal", std::ios::binary);
    const std::string bytes = std::string(std::istreambuf_iterator<char>(store), {}) +
                              std::string(std::istreambuf_iterator<char>(journal), {});
    EXPECT_EQ(bytes.find("password-in-clear"), std::string::npos);
    EXPECT_EQ(bytes.find(created.body["refreshToken"].get<std::string>()), std::string::npos);

    struct stat status {};
    ASSERT_EQ(::stat((dataFolder_ / "token_secret").c_str(), &status), 0);
    // The mask drops the file-type bits of `st_mode`, leaving the permissions: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Covers two data folders: one that already exists and is open to everybody, whose mode must stay
// as it is, and one the backend has to create.
TEST_F(AccountsTest, AStoreInASharedFolderLeavesTheFolderAsItWasAndWarns) {
    Stop();
    const std::filesystem::path shared = folder_ / "shared";
    std::filesystem::create_directories(shared);
    const auto sharedMode = std::filesystem::perms::all | std::filesystem::perms::sticky_bit;
    // Set explicitly, because the process's umask may have taken bits away when the folder was
    // created. The result is 01777, the usual mode of a shared temporary folder.
    std::filesystem::permissions(shared, sharedMode);
    BackendSettings settings = TestSettings();
    settings.dataFolder = shared;
    engine::LogCapture log;
    Start(settings);
    SignUpEmail("ada@example.org", "secret-1");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "other users can write in the data folder"));
    EXPECT_EQ(std::filesystem::status(shared).permissions(), sharedMode);
    // Checked while the backend still runs, since SQLite normally removes the `-wal` file when the
    // last connection closes. In an open folder the files' own modes are what keeps other users
    // from reading them.
    for (const char* file : {"token_secret", "backend.sqlite", "backend.sqlite-wal"}) {
        EXPECT_EQ(std::filesystem::status(shared / file).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
    }
    // A data folder the backend makes itself is its owner's alone, and draws no warning.
    engine::LogCapture quiet;
    // This folder does not exist yet and lies inside the shared one, so the open parent alone must
    // not draw the warning.
    settings.dataFolder = shared / "own";
    Start(settings);
    EXPECT_EQ(std::filesystem::status(settings.dataFolder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // Looked for in the second capture, which began after the first start and so does not hold
    // that start's warning.
    EXPECT_FALSE(quiet.Contains(engine::LogLevel::Warning, "other users can write"));
}

}  // namespace
}  // namespace backend
