/*
 * Keeps accounts, their provider links and their sessions in SQLite, and answers each operation
 * with JSON or throws an AuthError whose text is the code for the client. The public operations
 * take mutex_ around their use of the connection; the private helpers that query do not, so their
 * caller must hold it. Passwords are hashed and checked outside the lock, so operations that do so
 * read the account again afterwards. A sign-in ends in StartSession, which issues an ID token and
 * stores the hash of a refresh token; Refresh later turns that row into new ID tokens.
 */
#include "backend/Accounts.h"

#include <algorithm>
#include <cctype>

#include "backend/FormFields.h"
#include "backend/JsonFields.h"
#include "backend/PasswordHash.h"
#include "platform/crypto/Crypto.h"

namespace backend {
namespace {

using platform::Crypto;

// Counted in bytes, so three letters of two bytes each are enough.
constexpr std::size_t kMinimumPasswordLength = 6;
// Changing the e-mail or the password of an account that has one needs a sign-in this recent.
constexpr std::int64_t kRecentSignInSeconds = 5 * 60;
constexpr std::string_view kPasswordProvider = "password";

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    // The detour through unsigned char is needed because std::tolower is undefined for negative
    // values, which bytes above 127 become where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Accounts are found by e-mail without regard to letter case.
std::string CheckedEmail(std::string_view email) {
    // Exactly one '@' with something on both sides, at most 254 bytes, no spaces or control
    // characters: "a@b" passes; "a@", "@b" and "a@b@c" do not. The lower-case result is what gets
    // stored and searched for, so an address that skips this function could miss its account.
    const std::size_t at = email.find('@');
    const bool wellFormed =
        at != std::string_view::npos && at > 0 && at + 1 < email.size() &&
        email.find('@', at + 1) == std::string_view::npos && email.size() <= 254 &&
        std::none_of(email.begin(), email.end(), [](unsigned char c) { return c <= ' '; });
    if (!wellFormed) {
        throw AuthError("INVALID_EMAIL");
    }
    return LowerCase(email);
}

// For new passwords only. SignInWithPassword asks just that the password is not empty, so raising
// the minimum does not shut out existing accounts.
void CheckPassword(std::string_view password) {
    if (password.empty()) {
        throw AuthError("MISSING_PASSWORD");
    }
    if (password.size() < kMinimumPasswordLength) {
        throw AuthError("WEAK_PASSWORD");
    }
}

// The size is in random bytes, not in characters: 21 bytes become 28 characters.
std::string RandomText(std::size_t bytes) {
    return Crypto::Base64UrlEncode(Crypto::RandomBytes(bytes));
}

// Unsalted on purpose of lookup: the same secret must give the same hash to be found as a key.
// That suits refresh tokens, which are 32 random bytes, but not passwords, which go through
// PasswordHash.
std::string HashOf(std::string_view secret) {
    return Crypto::ToHex(Crypto::Sha256(platform::AsBytes(secret)));
}

void PutIfNotEmpty(nlohmann::json& object, const char* name, const std::string& value) {
    if (!value.empty()) {
        object[name] = value;
    }
}

}  // namespace

// One row of `users`. An empty email or passwordHash stands for NULL in the table; the statements
// that write them turn one into the other.
struct Accounts::User {
    std::string uid;
    std::string email;
    std::string passwordHash;
    std::string displayName;
    // Both times are in milliseconds, unlike the authTime of sessions and tokens, which is in
    // seconds.
    std::int64_t createdAt = 0;
    std::int64_t lastLoginAt = 0;
};

// The only place where the refresh token exists in plain text; after the answer is sent, just its
// hash remains in the table.
struct Accounts::Session {
    std::string idToken;
    std::string refreshToken;
};

Accounts::Accounts(platform::SqliteConnection& connection, const IdTokens& tokens,
                   const ProviderCredentials& credentials, int passwordIterations)
    : connection_(connection),
      tokens_(tokens),
      credentials_(credentials),
      passwordIterations_(passwordIterations) {
    // Tables that exist already are left as they are, so a column added here does not reach an
    // existing database. `email` is unique but may be NULL, and SQLite lets NULLs repeat, so many
    // accounts can do without one. `revoked_refresh_tokens` has no reference to `users`, because
    // its rows must outlast a deleted account.
    connection_.Execute(
        "CREATE TABLE IF NOT EXISTS users (uid TEXT PRIMARY KEY, email TEXT UNIQUE, password_hash TEXT,"
        " display_name TEXT NOT NULL DEFAULT '', created_at INTEGER NOT NULL, last_login_at INTEGER NOT "
        "NULL);"
        "CREATE TABLE IF NOT EXISTS providers (provider_id TEXT NOT NULL, federated_id TEXT NOT NULL,"
        " uid TEXT NOT NULL REFERENCES users(uid), display_name TEXT NOT NULL DEFAULT '',"
        " email TEXT NOT NULL DEFAULT '', PRIMARY KEY (provider_id, federated_id));"
        "CREATE TABLE IF NOT EXISTS refresh_tokens (token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL "
        "REFERENCES users(uid),"
        " sign_in_provider TEXT NOT NULL, auth_time INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS revoked_refresh_tokens (token_hash TEXT PRIMARY KEY, reason TEXT NOT "
        "NULL);"
        "CREATE TABLE IF NOT EXISTS mails (id INTEGER PRIMARY KEY, request_type TEXT NOT NULL, email TEXT "
        "NOT NULL,"
        " uid TEXT NOT NULL, created_at INTEGER NOT NULL);");
}

// Proves only that the token is good. The account may have been deleted since it was issued, so
// each caller also looks the uid up under the lock. Expiry has its own code, which tells the
// client apart from a token that is simply wrong.
TokenHolder Accounts::Holder(const nlohmann::json& request) const {
    const TokenCheck check = tokens_.Check(TextField(request, "idToken"));
    if (check.status == TokenCheck::Status::Expired) {
        throw AuthError("TOKEN_EXPIRED");
    }
    if (check.status != TokenCheck::Status::Valid) {
        throw AuthError("INVALID_ID_TOKEN");
    }
    return check.holder;
}

std::optional<Accounts::User> Accounts::FindUser(std::string_view uid) {
    platform::SqliteStatement select = connection_.Prepare(
        "SELECT uid, email, password_hash, display_name, created_at, last_login_at FROM users WHERE uid = "
        "?1");
    select.Bind(1, uid);
    if (!select.Step()) {
        return std::nullopt;
    }
    // User is filled by position, so the columns of the query and the members of the struct must
    // keep the same order.
    return User{select.Text(0), select.Text(1),    select.Text(2),
                select.Text(3), select.Integer(4), select.Integer(5)};
}

// Expects an address that has been through CheckedEmail, since the comparison is exact.
std::optional<Accounts::User> Accounts::FindUserByEmail(std::string_view email) {
    platform::SqliteStatement select = connection_.Prepare("SELECT uid FROM users WHERE email = ?1");
    select.Bind(1, email);
    return select.Step() ? FindUser(select.Text(0)) : std::nullopt;
}

// The password entry has no row in `providers`; it is made from the account's e-mail and comes
// first. The linked providers follow, ordered by their id.
nlohmann::json Accounts::ProviderEntries(const User& user) {
    nlohmann::json entries = nlohmann::json::array();
    if (!user.email.empty()) {
        entries.push_back(
            {{"providerId", kPasswordProvider}, {"federatedId", user.email}, {"email", user.email}});
    }
    platform::SqliteStatement select = connection_.Prepare(
        "SELECT provider_id, federated_id, display_name, email FROM providers WHERE uid = ?1 ORDER BY "
        "provider_id");
    select.Bind(1, user.uid);
    while (select.Step()) {
        nlohmann::json entry = {{"providerId", select.Text(0)}, {"federatedId", select.Text(1)}};
        PutIfNotEmpty(entry, "displayName", select.Text(2));
        PutIfNotEmpty(entry, "email", select.Text(3));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Gives back only the uid; callers read the row with FindUser. Creation and last login share one
// parameter and so start out equal.
std::string Accounts::CreateUser(std::string_view email, std::string_view passwordHash,
                                 std::string_view displayName) {
    const std::string uid = RandomText(21);
    platform::SqliteStatement insert = connection_.Prepare(
        "INSERT INTO users (uid, email, password_hash, display_name, created_at, last_login_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?5)");
    insert.Bind(1, uid);
    // NULL and not an empty text: the column is unique, so a second account with '' would be
    // refused.
    email.empty() ? insert.BindNull(2) : insert.Bind(2, email);
    passwordHash.empty() ? insert.BindNull(3) : insert.Bind(3, passwordHash);
    insert.Bind(4, displayName).Bind(5, NowMilliseconds()).Run();
    return uid;
}

// `authTime` is the moment the user really signed in, which Update may carry over from an older
// token. It is stored with the provider so that Refresh can issue later tokens with the same two
// facts.
Accounts::Session Accounts::StartSession(const User& user, std::string_view signInProvider,
                                         std::int64_t authTime) {
    Session session{tokens_.Issue(user.uid, signInProvider, authTime), RandomText(32)};
    connection_
        .Prepare(
            "INSERT INTO refresh_tokens (token_hash, uid, sign_in_provider, auth_time) VALUES (?1, ?2, ?3, "
            "?4)")
        .Bind(1, HashOf(session.refreshToken))
        .Bind(2, user.uid)
        .Bind(3, signInProvider)
        .Bind(4, authTime)
        .Run();
    return session;
}

nlohmann::json Accounts::SessionAnswer(const User& user, const Session& session) {
    nlohmann::json answer = {{"idToken", session.idToken},
                             {"refreshToken", session.refreshToken},
                             {"expiresIn", std::to_string(IdTokens::kLifetimeSeconds)},
                             {"localId", user.uid}};
    PutIfNotEmpty(answer, "email", user.email);
    return answer;
}

// Called for sign-ins only; Update and Refresh leave the last login as it was.
void Accounts::TouchLogin(std::string_view uid) {
    connection_.Prepare("UPDATE users SET last_login_at = ?2 WHERE uid = ?1")
        .Bind(1, uid)
        .Bind(2, NowMilliseconds())
        .Run();
}

// Without an e-mail this makes an anonymous account, and a password sent along is ignored. Such an
// account can get its credentials later through Update or SignInWithIdp.
nlohmann::json Accounts::SignUp(const nlohmann::json& request) {
    const bool withEmail = HasField(request, "email");
    std::string email;
    std::string passwordHash;
    if (withEmail) {
        email = CheckedEmail(TextField(request, "email"));
        CheckPassword(TextField(request, "password"));
        // Done before the lock is taken, so that the slow hash does not hold up other requests.
        passwordHash = PasswordHash::Make(TextField(request, "password"), passwordIterations_);
    }
    std::lock_guard lock(mutex_);
    // Checked under the same lock as the insert, so of two simultaneous sign-ups with one address
    // the second sees the first and gets EMAIL_EXISTS.
    if (withEmail && FindUserByEmail(email)) {
        throw AuthError("EMAIL_EXISTS");
    }
    platform::SqliteTransaction transaction(connection_);
    const User user = *FindUser(CreateUser(email, passwordHash, ""));
    const Session session =
        StartSession(user, withEmail ? kPasswordProvider : "anonymous", tokens_.NowSeconds());
    transaction.Commit();
    return SessionAnswer(user, session);
}

nlohmann::json Accounts::SignInWithPassword(const nlohmann::json& request) {
    const std::string email = CheckedEmail(TextField(request, "email"));
    const std::string password = TextField(request, "password");
    if (password.empty()) {
        throw AuthError("MISSING_PASSWORD");
    }
    std::optional<User> user;
    {
        // Held for the lookup only; `user` is a copy, and the password is checked against it with
        // the lock released.
        std::lock_guard lock(mutex_);
        user = FindUserByEmail(email);
    }
    if (!user) {
        throw AuthError("EMAIL_NOT_FOUND");
    }
    if (!PasswordHash::Matches(user->passwordHash, password)) {
        throw AuthError("INVALID_PASSWORD");
    }
    std::lock_guard lock(mutex_);
    // The account may have changed while its password was checked.
    const std::optional<User> current = FindUser(user->uid);
    if (!current) {
        throw AuthError("EMAIL_NOT_FOUND");
    }
    // The same stored hash means the check just made still holds, with no need to repeat it. If
    // the password was changed in between, the one given matched the old hash and is refused.
    if (current->passwordHash != user->passwordHash) {
        throw AuthError("INVALID_PASSWORD");
    }
    platform::SqliteTransaction transaction(connection_);
    TouchLogin(current->uid);
    const Session session = StartSession(*current, kPasswordProvider, tokens_.NowSeconds());
    transaction.Commit();
    nlohmann::json answer = SessionAnswer(*current, session);
    answer["registered"] = true;
    PutIfNotEmpty(answer, "displayName", current->displayName);
    return answer;
}

// There are three outcomes for a verified identity. If it is linked already, its account is signed
// in; if it is new and an ID token came along, it is linked to that account; if it is new and came
// alone, an account is created for it. `postBody` is itself a form, carried as text inside the
// JSON.
nlohmann::json Accounts::SignInWithIdp(const nlohmann::json& request) {
    const std::optional<FormFields> postBody = FormFields::Parse(TextField(request, "postBody"));
    const std::string providerId = postBody ? postBody->Find("providerId").value_or("") : "";
    const std::optional<std::string_view> field = ProviderCredentials::CredentialField(providerId);
    // `postBody` is dereferenced only when `field` is set. That relies on CredentialField knowing
    // no provider with an empty name, which is what a body that failed to parse leaves here.
    const std::optional<FederatedIdentity> identity =
        field ? credentials_.Verify(providerId, postBody->Find(*field).value_or(""), tokens_.NowSeconds())
              : std::nullopt;
    if (!identity) {
        throw AuthError("INVALID_IDP_RESPONSE");
    }
    std::optional<TokenHolder> linkingHolder;
    if (HasField(request, "idToken")) {
        linkingHolder = Holder(request);
    }

    std::lock_guard lock(mutex_);
    platform::SqliteTransaction transaction(connection_);
    platform::SqliteStatement owner =
        connection_.Prepare("SELECT uid FROM providers WHERE provider_id = ?1 AND federated_id = ?2");
    owner.Bind(1, providerId).Bind(2, identity->federatedId);
    std::string uid = owner.Step() ? owner.Text(0) : std::string();
    // Someone signed in as A who presents an identity linked to B is refused, and nothing is moved
    // or merged. If the identity is already A's own, the call is an ordinary sign-in.
    if (linkingHolder && !uid.empty() && uid != linkingHolder->uid) {
        throw AuthError("FEDERATED_USER_ID_ALREADY_LINKED");
    }
    if (linkingHolder && !FindUser(linkingHolder->uid)) {
        throw AuthError("INVALID_ID_TOKEN");
    }
    if (uid.empty()) {
        // The provider's e-mail goes into `providers` only. The new account's own `email` stays
        // NULL, so it cannot collide with a password account of the same address.
        uid = linkingHolder ? linkingHolder->uid : CreateUser("", "", identity->displayName);
        connection_
            .Prepare(
                "INSERT INTO providers (provider_id, federated_id, uid, display_name, email) VALUES (?1, ?2, "
                "?3, ?4, ?5)")
            .Bind(1, providerId)
            .Bind(2, identity->federatedId)
            .Bind(3, uid)
            .Bind(4, identity->displayName)
            .Bind(5, identity->email)
            .Run();
        // Fills a missing name when an existing account is linked; a name that is already set
        // stays.
        connection_.Prepare("UPDATE users SET display_name = ?2 WHERE uid = ?1 AND display_name = ''")
            .Bind(1, uid)
            .Bind(2, identity->displayName)
            .Run();
    }
    TouchLogin(uid);
    // Read after the updates, so that the answer carries the name as it is now.
    const User user = *FindUser(uid);
    const Session session = StartSession(user, providerId, tokens_.NowSeconds());
    transaction.Commit();
    nlohmann::json answer = SessionAnswer(user, session);
    answer["providerId"] = providerId;
    answer["federatedId"] = identity->federatedId;
    PutIfNotEmpty(answer, "displayName", user.displayName);
    return answer;
}

// Runs in the order check, hash, check again, write. It starts a new session even when only the
// name changes, so the client gets fresh tokens each time.
nlohmann::json Accounts::Update(const nlohmann::json& request) {
    const TokenHolder holder = Holder(request);
    const bool changesEmail = HasField(request, "email");
    const bool changesPassword = HasField(request, "password");
    // Run before the hash and again after it, on the account as it is then.
    const auto existing = [this, &holder, changesEmail, changesPassword] {
        std::optional<User> user = FindUser(holder.uid);
        if (!user) {
            throw AuthError("INVALID_ID_TOKEN");
        }
        // An account with neither e-mail nor password may set its first credential however old its
        // sign-in is. For the others the limit is 300 seconds: with an authTime of 1000, a change
        // at 1300 passes and one at 1301 is refused. A new display name alone is not held to it.
        const bool hasCredential = !user->email.empty() || !user->passwordHash.empty();
        if ((changesEmail || changesPassword) && hasCredential &&
            tokens_.NowSeconds() - holder.authTime > kRecentSignInSeconds) {
            throw AuthError("CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
        }
        return *user;
    };
    {
        std::lock_guard lock(mutex_);
        // The result is dropped on purpose: this call only refuses early, before time is spent on
        // a hash.
        existing();
    }
    const std::string email = changesEmail ? CheckedEmail(TextField(request, "email")) : std::string();
    std::string passwordHash;
    if (changesPassword) {
        CheckPassword(TextField(request, "password"));
        passwordHash = PasswordHash::Make(TextField(request, "password"), passwordIterations_);
    }

    std::lock_guard lock(mutex_);
    // The update below writes back all three columns, so it must start from the row as it is under
    // this lock. The earlier state could undo what another request changed during the hash.
    User user = existing();
    if (changesEmail) {
        const std::optional<User> other = FindUserByEmail(email);
        // Finding the account itself is no conflict, so sending the present address again is
        // accepted.
        if (other && other->uid != user.uid) {
            throw AuthError("EMAIL_EXISTS");
        }
        user.email = email;
    }
    if (changesPassword) {
        user.passwordHash = passwordHash;
    }
    if (HasField(request, "displayName")) {
        user.displayName = TextField(request, "displayName");
    }
    platform::SqliteTransaction transaction(connection_);
    platform::SqliteStatement update = connection_.Prepare(
        "UPDATE users SET email = ?2, password_hash = ?3, display_name = ?4 WHERE uid = ?1");
    update.Bind(1, user.uid);
    user.email.empty() ? update.BindNull(2) : update.Bind(2, user.email);
    user.passwordHash.empty() ? update.BindNull(3) : update.Bind(3, user.passwordHash);
    update.Bind(4, user.displayName).Run();
    // Has to come before StartSession, or the session handed out below would be revoked with the
    // old ones.
    if (changesPassword) {
        // Whoever held a session of the old password holds none of the new one.
        RevokeRefreshTokens(user.uid, "TOKEN_EXPIRED");
    }
    // A new credential is a new sign-in; anything else keeps the sign-in the token came from.
    const bool newCredential = changesEmail || changesPassword;
    const Session session = StartSession(user, newCredential ? kPasswordProvider : holder.signInProvider,
                                         newCredential ? tokens_.NowSeconds() : holder.authTime);
    transaction.Commit();
    nlohmann::json answer = SessionAnswer(user, session);
    PutIfNotEmpty(answer, "displayName", user.displayName);
    answer["providerUserInfo"] = ProviderEntries(user);
    return answer;
}

// Answers with the token's own account only, as a list of one. The times are milliseconds written
// as text.
nlohmann::json Accounts::Lookup(const nlohmann::json& request) {
    const TokenHolder holder = Holder(request);
    std::lock_guard lock(mutex_);
    const std::optional<User> user = FindUser(holder.uid);
    if (!user) {
        throw AuthError("INVALID_ID_TOKEN");
    }
    nlohmann::json entry = {{"localId", user->uid},
                            {"providerUserInfo", ProviderEntries(*user)},
                            {"createdAt", std::to_string(user->createdAt)},
                            {"lastLoginAt", std::to_string(user->lastLoginAt)}};
    PutIfNotEmpty(entry, "email", user->email);
    PutIfNotEmpty(entry, "displayName", user->displayName);
    return {{"users", nlohmann::json::array({entry})}};
}

// A password reset finds the account by address, without a token; a verification takes it from the
// ID token. Each branch releases its lock at its closing brace, which must happen before the lock
// is taken again below. `user` is a copy and stays usable between the two.
nlohmann::json Accounts::SendOobCode(const nlohmann::json& request) {
    const std::string requestType = TextField(request, "requestType");
    std::optional<User> user;
    if (requestType == "PASSWORD_RESET") {
        const std::string email = CheckedEmail(TextField(request, "email"));
        std::lock_guard lock(mutex_);
        user = FindUserByEmail(email);
        if (!user) {
            throw AuthError("EMAIL_NOT_FOUND");
        }
    } else if (requestType == "VERIFY_EMAIL") {
        const TokenHolder holder = Holder(request);
        std::lock_guard lock(mutex_);
        user = FindUser(holder.uid);
        if (!user) {
            throw AuthError("INVALID_ID_TOKEN");
        }
        // Anonymous accounts and those made through a provider have no address of their own to
        // verify.
        if (user->email.empty()) {
            throw AuthError("MISSING_EMAIL");
        }
    } else {
        throw AuthError("INVALID_REQ_TYPE");
    }
    // No mail leaves this machine: the request is kept where a developer can look it up.
    std::lock_guard lock(mutex_);
    connection_.Prepare("INSERT INTO mails (request_type, email, uid, created_at) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, requestType)
        .Bind(2, user->email)
        .Bind(3, user->uid)
        .Bind(4, NowMilliseconds())
        .Run();
    return {{"email", user->email}};
}

// ID tokens issued earlier may still pass Holder until they expire, but the lookup that follows it
// no longer finds the account.
nlohmann::json Accounts::Delete(const nlohmann::json& request) {
    const TokenHolder holder = Holder(request);
    std::lock_guard lock(mutex_);
    if (!FindUser(holder.uid)) {
        throw AuthError("USER_NOT_FOUND");
    }
    platform::SqliteTransaction transaction(connection_);
    // Comes first because it reads `refresh_tokens`, whose rows refer to the user as those of
    // `providers` do; the row in `users` therefore goes last. The reason stored here is what a
    // later Refresh reports.
    RevokeRefreshTokens(holder.uid, "USER_NOT_FOUND");
    connection_.Prepare("DELETE FROM providers WHERE uid = ?1").Bind(1, holder.uid).Run();
    connection_.Prepare("DELETE FROM users WHERE uid = ?1").Bind(1, holder.uid).Run();
    transaction.Commit();
    return {{"kind", "identitytoolkit#DeleteAccountResponse"}};
}

// Moves the hashes of all the user's refresh tokens to the revoked table, so the copy must precede
// the delete. `reason` is thrown later as the text of an AuthError and so has to be a code that
// clients understand. Callers wrap this in their transaction, which keeps the two statements
// together.
void Accounts::RevokeRefreshTokens(std::string_view uid, std::string_view reason) {
    connection_
        .Prepare(
            "INSERT OR REPLACE INTO revoked_refresh_tokens (token_hash, reason)"
            " SELECT token_hash, ?2 FROM refresh_tokens WHERE uid = ?1")
        .Bind(1, uid)
        .Bind(2, reason)
        .Run();
    connection_.Prepare("DELETE FROM refresh_tokens WHERE uid = ?1").Bind(1, uid).Run();
}

// The refresh token is not replaced: the same one goes back to the client and works until it is
// revoked. The new ID token keeps the stored authTime, so refreshing does not count as a recent
// sign-in. After signing in at 1000 and refreshing at 5000, Update still sees an age of 4000
// seconds and refuses a new password.
nlohmann::json Accounts::Refresh(std::string_view grantType, std::string_view refreshToken) {
    if (grantType != "refresh_token") {
        throw AuthError("INVALID_GRANT_TYPE");
    }
    if (refreshToken.empty()) {
        throw AuthError("MISSING_REFRESH_TOKEN");
    }
    const std::string tokenHash = HashOf(refreshToken);
    std::lock_guard lock(mutex_);
    platform::SqliteStatement select = connection_.Prepare(
        "SELECT uid, sign_in_provider, auth_time FROM refresh_tokens WHERE token_hash = ?1");
    select.Bind(1, tokenHash);
    if (!select.Step()) {
        platform::SqliteStatement revoked =
            connection_.Prepare("SELECT reason FROM revoked_refresh_tokens WHERE token_hash = ?1");
        // A revoked token gets the reason it was revoked for: TOKEN_EXPIRED after a new password,
        // USER_NOT_FOUND after a deletion. A token in neither table is simply invalid.
        throw AuthError(revoked.Bind(1, tokenHash).Step() ? revoked.Text(0) : "INVALID_REFRESH_TOKEN");
    }
    const std::string uid = select.Text(0);
    const std::string idToken = tokens_.Issue(uid, select.Text(1), select.Integer(2));
    // One token under two names, for clients that read either. The field names differ from those
    // of SessionAnswer, so the two cannot be shared.
    return {{"id_token", idToken},
            {"access_token", idToken},
            {"refresh_token", refreshToken},
            {"expires_in", std::to_string(IdTokens::kLifetimeSeconds)},
            {"user_id", uid},
            {"token_type", "Bearer"}};
}

// Looks at the field and not at the operation, so it may say yes for a request that hashes
// nothing. An operation that takes a password from another field would need to be added here, or
// its hash would run directly in the route's handler.
bool Accounts::HashesPassword(const nlohmann::json& request) {
    return HasField(request, "password");
}

}  // namespace backend
