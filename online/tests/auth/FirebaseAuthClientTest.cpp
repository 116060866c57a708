/*
 * Runs the Firebase auth client through sign-in, sign-out, linking and name trimming, and checks
 * what arrives and in which order. The fixture subscribes to the client's two static events and
 * notes them in the same list as the request callbacks, so a test compares one merged sequence. A
 * test starts the online layer, makes a request, and calls Hear, which runs frames and hands over
 * the list. Hear also empties it, so each comparison covers only what came since the last one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "online/auth/FirebaseAuthClient.h"
#include "online/tests/OnlineFixture.h"

namespace online::testing {
namespace {

using Brackwyn::Authentication::FirebaseAuthClient;

// The members are public because the lambdas in the case tables capture no fixture and reach it
// through a plain reference, which protected access would not allow from a test body.
class FirebaseAuthClientTest : public OnlineTest {
public:
    FirebaseAuthClientTest() {
        FirebaseAuthClient::OnPlayerSignedIn.Add(
            std::function<void()>([this] { heard_.push_back("signed in"); }));
        FirebaseAuthClient::OnPlayerSignedOut.Add(
            std::function<void()>([this] { heard_.push_back("signed out"); }));
    }

    FirebaseAuthClient& Client() { return FirebaseAuthClient::Instance(); }

    // A success callback that notes itself, and whether the player was current by then.
    Brackwyn::VoidCallback Success() {
        // The player is looked up when the callback runs, not when Success() is called, so a
        // success that came before the player was set would be noted under the other text and fail
        // the comparison.
        return [this] { heard_.push_back(Client().CurrentUser() ? "success" : "success without a player"); };
    }
    Brackwyn::VoidCallback Failure() {
        return [this] { heard_.push_back("failure"); };
    }

    // Runs frames until `count` things were heard, and a few more, so that nothing later goes unseen.
    std::vector<std::string> Hear(std::size_t count) {
        // ASSERT_TRUE cannot be used in a function that returns a value, so after a timeout the
        // list is still handed over and the caller's comparison shows what did arrive. A count of
        // 0 is met at once, which leaves just the extra frames: that is how a test checks for
        // silence.
        EXPECT_TRUE(RunFramesUntil([this, count] { return heard_.size() >= count; }));
        RunFrames(5);
        std::vector<std::string> heard;
        heard.swap(heard_);
        return heard;
    }

    void SignOut() {
        // Taking the event out of the list here keeps it from being counted as the first thing the
        // next request causes.
        Client().SignOut();
        EXPECT_EQ(Hear(1), std::vector<std::string>{"signed out"});
    }

    std::vector<std::string> heard_;
};

TEST_F(FirebaseAuthClientTest, EachSignInHasThePlayerCurrentBeforeItsCallbacksInItsOwnOrder) {
    StartOnline(false);
    using Heard = std::vector<std::string>;
    // The rows run in order and depend on each other: the e-mail sign-in uses the account that the
    // row before it creates, and the last row gives a wrong password for that same account.
    const struct {
        const char* name;
        std::function<void(FirebaseAuthClientTest&)> request;
        Heard heard;
    } cases[] = {
        // The state change is heard first, then the request's own success and event.
        {"anonymous",
         [](FirebaseAuthClientTest& test) {
             // Here the request's success comes before its own event; in the three other rows that
             // succeed, the event comes first.
             test.Client().SignInAnonymously(test.Success(), test.Failure());
         },
         {"signed in", "success", "signed in"}},
        {"new e-mail account",
         [](FirebaseAuthClientTest& test) {
             test.Client().CreateAccountWithEmailAndPassword("zag@example.org", "secret-1", test.Success(),
                                                             test.Failure());
         },
         {"signed in", "signed in", "success"}},
        {"e-mail and password",
         [](FirebaseAuthClientTest& test) {
             test.Client().SignInWithEmailAndPassword("zag@example.org", "secret-1", test.Success(),
                                                      test.Failure());
         },
         {"signed in", "signed in", "success"}},
        {"games-services credential",
         [](FirebaseAuthClientTest& test) {
             test.Client().SignInWithCredential(PlayGamesCredential("g1"), "Zag", test.Success(),
                                                test.Failure());
         },
         {"signed in", "signed in", "success"}},
        {"a wrong password",
         [](FirebaseAuthClientTest& test) {
             // A refused sign-in changes no state, so neither event is raised and there is no
             // player to sign out afterwards.
             test.Client().SignInWithEmailAndPassword("zag@example.org", "wrong", test.Success(),
                                                      test.Failure());
         },
         {"failure"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.request(*this);
        EXPECT_EQ(Hear(c.heard.size()), c.heard);
        // A player left over from one row would turn the next sign-in into a switch between
        // players, so each row starts signed out.
        if (Client().CurrentUser()) {
            SignOut();
        }
    }
}

TEST_F(FirebaseAuthClientTest, StateChangesRaiseOneEventEachAndTheRestoredPlayerNone) {
    StartOnline(false);
    // Without callbacks the list holds the events alone: one for the state change and one for the
    // request.
    Client().SignInAnonymously(nullptr, nullptr);
    EXPECT_EQ(Hear(2), (std::vector<std::string>{"signed in", "signed in"}));
    const std::string first = Uid();
    ASSERT_FALSE(first.empty());

    // A switch straight to another player is a sign-in only.
    Client().SignInWithCredential(PlayGamesCredential("g2"), "", nullptr, nullptr);
    EXPECT_EQ(Hear(2), (std::vector<std::string>{"signed in", "signed in"}));
    const std::string second = Uid();
    EXPECT_NE(second, first);
    EXPECT_EQ(Client().CurrentUser()->DisplayName(), "");
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Info,
                              "[FirebaseAuthClient]: User signed In, userId=" + second + "."));

    // The next launch restores the player without a word.
    EndManager();
    // Ending the manager drops the current player but not the stored sign-in, which is why the
    // same id comes back after the next start.
    EXPECT_EQ(Client().CurrentUser(), nullptr);
    StartOnline(false);
    EXPECT_EQ(Uid(), second);
    EXPECT_TRUE(Client().IsAuthenticated());
    EXPECT_EQ(Hear(0), std::vector<std::string>{});

    // Signing out takes the player away at once, and says so once.
    Client().SignOut();
    // Checked before any frame runs: the player is gone when SignOut returns, whatever the event
    // does.
    EXPECT_EQ(Client().CurrentUser(), nullptr);
    EXPECT_FALSE(Client().IsAuthenticated());
    EXPECT_EQ(Hear(1), std::vector<std::string>{"signed out"});
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Info,
                              "[FirebaseAuthClient]: User signed out, userId=" + second + "."));
}

TEST_F(FirebaseAuthClientTest, DisplayNamesKeepWholeWordsWithinFifteenUnitsAndWholeCharacters) {
    // The limit counts UTF-16 units, not the UTF-8 bytes written here. In the first row the middle
    // word would make 9 + 1 + 10 = 20, so it is skipped, and the last word makes 9 + 1 + 5 = 15.
    // In the second row 10 + 1 + 5 = 16 loses its last letter. Eight cars of two units make 16; a
    // cut at 15 would halve the eighth, so seven remain, 14 units. The byte 0xFF cannot occur in
    // UTF-8, and such a name becomes empty as a whole.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Alexandra Maximilian Jones", "Alexandra Jones"},  // 9, 10, 5: the second word does not fit
        {"Maximilian Jones Al", "Maximilian Jone"},         // 10, 5, 2: 16 units, cut to 15
        {"Supercalifragilistic", "Supercalifragil"},        // one word of 20
        {"Max Power Jones", "Max Power Jones"},             // exactly 15, spaces and all
        {"Zag", "Zag"},
        {"", ""},
        {"Fourteen units\xF0\x9F\x8F\x8E", "Fourteen units"},  // a surrogate pair would be split at 15
        {"\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E"
         "\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E",
         "\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E\xF0\x9F\x8F\x8E"
         "\xF0\x9F\x8F\x8E"},  // eight cars: seven fit
        {"\xD8\xB2\xD8\xA7\xD8\xBA \xD8\xB1\xD8\xA7\xD9\x83\xD8\xA8 "
         "\xD8\xA7\xD9\x84\xD8\xB3\xD9\x8A\xD8\xA7\xD8\xB1\xD8\xA9"
         "\xD8\xAA",
         "\xD8\xB2\xD8\xA7\xD8\xBA \xD8\xB1\xD8\xA7\xD9\x83\xD8\xA8"},  // Arabic words count one unit a
                                                                        // letter
        {"\xff not text", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirebaseAuthClient::TrimmedPlayerName(c.name), c.expected);
    }
}

TEST_F(FirebaseAuthClientTest, LinkingAnAccountOfAnotherPlayerSaysSo) {
    StartOnline(false);
    // This gives the credential "g3" an owner. The anonymous player who comes next is a different
    // one, so linking "g3" to them has to be refused.
    Client().SignInWithCredential(PlayGamesCredential("g3"), "Owner", nullptr, nullptr);
    Hear(2);
    SignOut();
    Client().SignInAnonymously(nullptr, nullptr);
    Hear(2);

    std::vector<bool> alreadyLinked;
    const auto failed = [&alreadyLinked](bool linked) { alreadyLinked.push_back(linked); };
    // Failure() stands in the place of the success callback: should this link succeed, "failure"
    // would land in the list and break the last comparison of the test.
    Client().LinkWithCredential(PlayGamesCredential("g3"), Failure(), failed);
    ASSERT_TRUE(RunFramesUntil([&alreadyLinked] { return alreadyLinked.size() == 1; }));
    // This credential fails for a reason other than belonging to somebody, so the flag is false.
    // The wait before it keeps the two answers in a known order.
    Client().LinkWithCredential(platform::AuthCredential::PlayGames("not a code"), Failure(), failed);
    ASSERT_TRUE(RunFramesUntil([&alreadyLinked] { return alreadyLinked.size() == 2; }));
    EXPECT_EQ(alreadyLinked, (std::vector<bool>{true, false}));

    // Linking keeps the current player, so the success is heard without any sign-in event.
    Client().LinkWithCredential(PlayGamesCredential("g4"), Success(), failed);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"success"});
}

TEST_F(FirebaseAuthClientTest, RequestsWithoutAClientOrAPlayerFailAtTheNextDrainWithTheirLine) {
    const struct {
        const char* name;
        std::function<void(FirebaseAuthClientTest&)> request;
        const char* line;
    } cases[] = {
        {"anonymous sign-in",
         [](FirebaseAuthClientTest& test) {
             test.Client().SignInAnonymously(test.Success(), test.Failure());
         },
         "[FirebaseAuthClient]::SignInAnonymously : AuthClient is not initialized."},
        {"credential sign-in",
         [](FirebaseAuthClientTest& test) {
             test.Client().SignInWithCredential(PlayGamesCredential("g5"), "", test.Success(),
                                                test.Failure());
         },
         "[FirebaseAuthClient]::SignInWithCredential : AuthClient is not initialized."},
        {"link",
         [](FirebaseAuthClientTest& test) {
             test.Client().LinkWithCredential(PlayGamesCredential("g5"), test.Success(),
                                              [&test](bool) { test.heard_.push_back("failure"); });
         },
         "[FirebaseAuthClient]::LinkWithCredential : Called without the user being authenticated or the "
         "client is "
         "not initialized."},
        {"token",
         [](FirebaseAuthClientTest& test) {
             test.Client().GetPlayerToken([&test](const std::string&) { test.heard_.push_back("token"); },
                                          test.Failure());
         },
         "[FirebaseAuthClient]::GetPlayerToken : Called without the user being authenticated or the client "
         "is not "
         "initialized."},
    };
    // The first pass runs before any start, so every row lacks its client. In the second pass the
    // sign-ins would have a client to work with, so only the two requests that need a player are
    // repeated.
    for (bool withManager : {false, true}) {
        if (withManager) {
            StartOnline(false);  // signed out: the token and the link still have no player
        }
        for (const auto& c : cases) {
            // The name is a C string; without the std::string the comparison would be between
            // addresses, not texts.
            if (withManager && c.name != std::string("token") && c.name != std::string("link")) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + (withManager ? " signed out" : " before the start"));
            log_.Clear();
            c.request(*this);
            // The error line is already in the log when the request returns, while the callback
            // waits for a later frame.
            EXPECT_TRUE(heard_.empty());
            EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, c.line));
            EXPECT_EQ(Hear(1), std::vector<std::string>{"failure"});
        }
    }
}

}  // namespace
}  // namespace online::testing
