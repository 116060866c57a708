// The account client against the real backend.

#include <atomic>
#include <fstream>

#include "CloudFixture.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

// The backend is started in the constructor, so it is already listening when a test body makes its
// first device. Its folder and clock come from the fixture, so accounts made in one test are
// unknown in the next.
class CloudAuthTest : public CloudFixture {
protected:
    CloudAuthTest() { StartBackend(); }

    // A task error carries a plain int. The cast gives it back its name, which makes sense for
    // errors from the account client; the database client's codes are numbers such as 401.
    static AuthError CodeOf(const TaskError& error) { return static_cast<AuthError>(error.code); }
};

TEST_F(CloudAuthTest, AnonymousSignInTellsOfTheNewPlayerBeforeItsTaskCompletes) {
    std::unique_ptr<CloudServices> device = Device("a");
    CloudAuth& auth = device->Auth();
    std::atomic<int> notices = 0;
    auth.AddStateChanged([&notices] { ++notices; });
    // Starts false, so a continuation that does not run fails the test as well.
    std::atomic<bool> userSetAtCompletion = false;
    Task<UserPointer> signIn = auth.SignInAnonymously();
    // Order is judged inside the continuation, at the moment of completion. A look after Await
    // could not tell whether the notice had come before the task completed or just after it.
    signIn.ContinueWith([&](const Task<UserPointer>& done) {
        userSetAtCompletion = notices == 1 && auth.CurrentUser() != nullptr && done.IsCompleted() &&
                              auth.CurrentUser() == done.Result();
    });
    ASSERT_TRUE(Await(signIn).IsCompleted());
    EXPECT_TRUE(userSetAtCompletion);
    const UserPointer user = auth.CurrentUser();
    EXPECT_FALSE(user->UserId().empty());
    EXPECT_TRUE(user->IsAnonymous());
    EXPECT_TRUE(user->Providers().empty());

    // The same player's next request changes nothing; signing out is one notice.
    ASSERT_TRUE(Await(auth.UpdateDisplayName("Guest004217")).IsCompleted());
    // The same object is expected, not merely an equal one: the display name is changed in place,
    // so the pointer taken before the update reads the new name.
    EXPECT_EQ(auth.CurrentUser(), user);
    EXPECT_EQ(user->DisplayName(), "Guest004217");
    EXPECT_EQ(notices, 1);
    auth.SignOut();
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(auth.CurrentUser(), nullptr);
    // Asking for a token while signed out gives a faulted task with its own code, so callers can
    // tell this state from a failed request.
    EXPECT_EQ(CodeOf(Await(auth.GetIdToken()).Error()), AuthError::NoSignedInUser);
}

TEST_F(CloudAuthTest, EmailAccountsSignUpSignInAndAreRefusedAsTheServiceSays) {
    std::unique_ptr<CloudServices> device = Device("a");
    CloudAuth& auth = device->Auth();
    const Task<UserPointer> created =
        Await(auth.CreateUserWithEmailAndPassword("ann@example.com", "secret-1"));
    ASSERT_TRUE(created.IsCompleted()) << created.Error().description;
    // Kept to compare with the later sign-in, which has to reach this account and not a new one.
    const std::string uid = created.Result()->UserId();
    EXPECT_FALSE(created.Result()->IsAnonymous());
    EXPECT_EQ(created.Result()->Email(), "ann@example.com");
    ASSERT_EQ(created.Result()->Providers().size(), 1u);
    EXPECT_EQ(created.Result()->Providers()[0].providerId, "password");
    auth.SignOut();

    // Each row is one refusal, and create chooses between signing up and signing in. The third row
    // uses a password that differs from the account's and still expects EmailExists: a taken
    // address is refused whatever the password.
    const struct {
        const char* email;
        const char* password;
        bool create;
        AuthError expected;
    } refusals[] = {
        {"ann@example.com", "wrong-one", false, AuthError::InvalidPassword},
        {"nobody@example.com", "secret-1", false, AuthError::EmailNotFound},
        {"ann@example.com", "secret-2", true, AuthError::EmailExists},
        {"bob@example.com", "12345", true, AuthError::WeakPassword},
        {"not an address", "secret-1", true, AuthError::InvalidEmail},
        {"ann@example.com", "secret-\xff", false, AuthError::Failure},  // not UTF-8: nothing is sent
    };
    // The player was signed out just before, so a null CurrentUser after each row shows that the
    // refusal left nobody half signed in. The rows share one client, so this also has to hold from
    // one row to the next.
    for (const auto& r : refusals) {
        SCOPED_TRACE(std::string(r.email) + " " + r.password);
        const Task<UserPointer> refused =
            Await(r.create ? auth.CreateUserWithEmailAndPassword(r.email, r.password)
                           : auth.SignInWithEmailAndPassword(r.email, r.password));
        ASSERT_TRUE(refused.IsFaulted());
        EXPECT_EQ(CodeOf(refused.Error()), r.expected);
        EXPECT_EQ(auth.CurrentUser(), nullptr);
    }

    // Runs after the refusals on purpose: the refused sign-up with secret-2 must not have replaced
    // the first password or the account's id.
    const Task<UserPointer> signedIn = Await(auth.SignInWithEmailAndPassword("ann@example.com", "secret-1"));
    ASSERT_TRUE(signedIn.IsCompleted());
    EXPECT_EQ(signedIn.Result()->UserId(), uid);
    EXPECT_TRUE(Await(auth.SendPasswordResetEmail("ann@example.com")).IsCompleted());
    EXPECT_EQ(CodeOf(Await(auth.SendPasswordResetEmail("nobody@example.com")).Error()),
              AuthError::EmailNotFound);
}

TEST_F(CloudAuthTest, LinkingKeepsThePlayerAndRefusesAnAccountLinkedToAnother) {
    std::unique_ptr<CloudServices> first = Device("first");
    std::unique_ptr<CloudServices> second = Device("second");
    ASSERT_TRUE(Await(first->Auth().SignInAnonymously()).IsCompleted());
    ASSERT_TRUE(Await(second->Auth().SignInAnonymously()).IsCompleted());
    // Held across both links. Linking has to return this very object, so game code that keeps the
    // pointer stays valid when a guest becomes a full account.
    const UserPointer player = first->Auth().CurrentUser();
    std::atomic<int> notices = 0;
    // Added after the sign-in, so that notice is not counted. The count then stays at 0 through
    // both links, because the player is still the same one.
    first->Auth().AddStateChanged([&notices] { ++notices; });

    const Task<UserPointer> games =
        Await(first->Auth().LinkWithCredential(AuthCredential::PlayGames(ServerAuthCode("g-1"))));
    ASSERT_TRUE(games.IsCompleted()) << games.Error().description;
    EXPECT_EQ(games.Result(), player);
    const Task<UserPointer> email = Await(
        first->Auth().LinkWithCredential(AuthCredential::EmailPassword("first@example.com", "secret-1")));
    ASSERT_TRUE(email.IsCompleted()) << email.Error().description;
    EXPECT_EQ(email.Result(), player);
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(player->IsAnonymous());
    // Flattened to "providerId uid" so that one comparison covers number, content and order. The
    // password entry is expected first although it was linked second, and its uid is the address
    // itself.
    std::vector<std::string> providers;
    for (const UserProvider& provider : player->Providers()) {
        providers.push_back(provider.providerId + " " + provider.uid);
    }
    EXPECT_EQ(providers,
              (std::vector<std::string>{"password first@example.com", "playgames.google.com g-1"}));

    // The games account belongs to the first player now.
    const Task<UserPointer> taken =
        Await(second->Auth().LinkWithCredential(AuthCredential::PlayGames(ServerAuthCode("g-1"))));
    ASSERT_TRUE(taken.IsFaulted());
    // A validly signed code for g-1 gets this far and is refused for its owner. The unsigned text
    // below is refused earlier, as InvalidCredential, so the two codes tell the cases apart.
    EXPECT_EQ(CodeOf(taken.Error()), AuthError::CredentialAlreadyInUse);
    EXPECT_NE(taken.Error().description.find("associated with a different user"), std::string::npos);
    const Task<UserPointer> forged =
        Await(second->Auth().LinkWithCredential(AuthCredential::PlayGames("not-signed-by-the-stand-in")));
    EXPECT_EQ(CodeOf(forged.Error()), AuthError::InvalidCredential);

    // Signing in with the credential on another device reaches the first player.
    second->Auth().SignOut();
    // The second device's own guest was signed out above, so the first player's id can come only
    // from the account that g-1 is linked to.
    const Task<UserPointer> signIn =
        Await(second->Auth().SignInWithCredential(AuthCredential::PlayGames(ServerAuthCode("g-1"))));
    ASSERT_TRUE(signIn.IsCompleted());
    EXPECT_EQ(signIn.Result()->UserId(), player->UserId());
    // The temporary device lives to the end of the whole expression, so the await is over before
    // it is destroyed. The credential is nonsense too, yet the missing player is what gets
    // reported.
    EXPECT_EQ(
        CodeOf(Await(Device("third")->Auth().LinkWithCredential(AuthCredential::PlayGames("x"))).Error()),
        AuthError::NoSignedInUser);
}

TEST_F(CloudAuthTest, TokensAreCachedRefreshedNearExpiryAndThePlayerComesBackAtTheNextStart) {
    std::string uid;
    std::string firstToken;
    {
        // The inner scope destroys this device before another is made with the same name. Both use
        // the same folder, which makes the second one a restart of the first.
        std::unique_ptr<CloudServices> device = Device("a");
        CloudAuth& auth = device->Auth();
        ASSERT_TRUE(Await(auth.SignInAnonymously()).IsCompleted());
        uid = auth.CurrentUser()->UserId();
        firstToken = Await(auth.GetIdToken()).Result();
        // A token lasts an hour. After 54 minutes six are left and the cached one is returned; two
        // minutes later four are left, which is below the five-minute margin, so a new one is
        // fetched.
        AdvanceSeconds(54 * 60);
        EXPECT_EQ(Await(auth.GetIdToken()).Result(), firstToken);
        AdvanceSeconds(2 * 60);  // under five minutes left
        const Task<std::string> refreshed = Await(auth.GetIdToken());
        ASSERT_TRUE(refreshed.IsCompleted()) << refreshed.Error().description;
        EXPECT_NE(refreshed.Result(), firstToken);
        AdvanceSeconds(1);  // a token issued in the same second as the last would read the same
        // Passing true asks for a new token although the cached one is a second old.
        EXPECT_NE(Await(auth.GetIdToken(true)).Result(), refreshed.Result());
    }
    AdvanceSeconds(2 * 3600);
    std::unique_ptr<CloudServices> restarted = Device("a");
    // Checked without awaiting anything: the player is restored while the device is constructed,
    // even though the saved token ran out during the two hours.
    ASSERT_NE(restarted->Auth().CurrentUser(), nullptr);
    EXPECT_EQ(restarted->Auth().CurrentUser()->UserId(), uid);
    // The rules admit this write with a valid token of this player, so its success shows that the
    // restored session can still be refreshed.
    EXPECT_TRUE(Await(restarted->Database().Reference("Users/" + uid + "/Level").SetValue(1)).IsCompleted());
    // The mask drops the special bits and leaves the nine permission bits. The session file can
    // bring the player back, so nobody but its owner may read or write it (0600).
    EXPECT_EQ(std::filesystem::status(folder_ / "devices" / "a" / "session.json").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    restarted->Auth().SignOut();
    // The device that signed out is still alive here, so the saved session must be gone by the
    // time SignOut returns, not at shutdown.
    EXPECT_EQ(Device("a")->Auth().CurrentUser(), nullptr);
}

TEST_F(CloudAuthTest, ASessionFileWithAFieldOfTheWrongTypeKeepsThePlayer) {
    std::string uid;
    {
        std::unique_ptr<CloudServices> device = Device("a");
        ASSERT_TRUE(Await(device->Auth().SignInAnonymously()).IsCompleted());
        uid = device->Auth().CurrentUser()->UserId();
    }
    // Edited after the device is gone, so it cannot write its own session over the change.
    const std::filesystem::path file = folder_ / "devices" / "a" / "session.json";
    nlohmann::json session = nlohmann::json::parse(std::ifstream(file));
    // A text stands where a number belongs, and below a number where a list belongs. Each bad
    // field may lose its own value but must not cost the player the session.
    session["expiresAt"] = "soon";
    session["providerUserInfo"] = 5;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next device reads it.
    std::ofstream(file) << session.dump();

    std::unique_ptr<CloudServices> restarted = Device("a");
    ASSERT_NE(restarted->Auth().CurrentUser(), nullptr);
    EXPECT_EQ(restarted->Auth().CurrentUser()->UserId(), uid);
    // The expiry is unknown, so the token is refreshed before it is used.
    EXPECT_TRUE(Await(restarted->Database().Reference("Users/" + uid + "/Level").SetValue(1)).IsCompleted());
}

TEST_F(CloudAuthTest, NoSecretReachesTheLog) {
    // Made before the device, so lines logged while the device starts are captured too.
    engine::LogCapture log;
    std::unique_ptr<CloudServices> device = Device("a");
    CloudAuth& auth = device->Auth();
    const std::string code = ServerAuthCode("g-7");
    ASSERT_TRUE(Await(auth.CreateUserWithEmailAndPassword("eve@example.com", "hunter-22")).IsCompleted());
    ASSERT_TRUE(Await(auth.LinkWithCredential(AuthCredential::PlayGames(code))).IsCompleted());
    const std::string token = Await(auth.GetIdToken(true)).Result();
    // A refused sign-in is included because error paths log as well, and its password is as secret
    // as a right one.
    EXPECT_TRUE(Await(auth.SignInWithEmailAndPassword("eve@example.com", "wrong-pass")).IsFaulted());
    for (const engine::LogLine& line : log.Lines()) {
        // The code and the token are searched for by the exact values used above, so a line that
        // quotes a whole request or answer is caught.
        for (const std::string& secret : {std::string("hunter-22"), std::string("wrong-pass"), code, token}) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
}

}  // namespace
}  // namespace platform
