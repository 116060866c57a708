/*
 * Checks that Apple sign-in and linking fail in an orderly way on this platform. A table holds
 * four requests, two through the facade and two straight to the client, each with the log line it
 * must leave. One loop runs them all: the line is there when the call returns, the callback comes
 * on a later frame, and it comes once. The fixture's callbacks write what they hear into one list,
 * which is emptied between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "online/auth/Authentication.h"
#include "online/tests/OnlineFixture.h"

namespace online::testing {
namespace {

using Brackwyn::Authentication::Authentication;
using Brackwyn::Authentication::AuthProvider;

// The helpers are public because the lambdas in the table reach them through a reference to this
// class, which protected members would not allow from the derived test class.
class AuthenticationTest : public OnlineTest {
public:
    Brackwyn::VoidCallback Success() {
        return [this] { heard_.push_back("success"); };
    }
    Brackwyn::VoidCallback Failure() {
        return [this] { heard_.push_back("failure"); };
    }
    // The e-mail is appended so that one check covers both arguments: a link failure reads plain
    // "failure" only when the account is not linked elsewhere and the e-mail is empty.
    Brackwyn::Authentication::LinkFailed LinkFailure() {
        return [this](bool alreadyLinked, const std::string& email) {
            heard_.push_back(alreadyLinked ? "linked elsewhere" : "failure" + email);
        };
    }

    std::vector<std::string> heard_;
};

// Apple accounts cannot sign in here: every request through the facade or the client fails at a
// later drain, with its line, and never succeeds.
TEST_F(AuthenticationTest, AnAppleRequestFailsWithItsLineOnThisPlatform) {
    const struct {
        const char* name;
        std::function<void(AuthenticationTest&)> request;
        const char* line;
    } cases[] = {
        {"sign-in",
         [](AuthenticationTest& test) {
             Authentication::ProviderAuthentication(AuthProvider::Apple, true, test.Success(),
                                                    test.Failure());
         },
         "[AppleAuth]: Failed to initialize Apple Auth: platform not supported."},
        {"link",
         [](AuthenticationTest& test) {
             Authentication::LinkProvider(AuthProvider::Apple, test.Success(), test.LinkFailure());
         },
         "[AppleAuth]: Failed to initialize Apple Auth: platform not supported."},
        {"backend sign-in",
         [](AuthenticationTest& test) {
             Authentication::AppleAuthClient().SignInToFirebase(test.Success(), test.Failure());
         },
         "[AppleAuth]: Apple Auth is not available on this platform."},
        {"backend link",
         [](AuthenticationTest& test) {
             Authentication::AppleAuthClient().LinkToFirebase(test.Success(), test.LinkFailure());
         },
         "[AppleAuth]: Apple Auth is not available on this platform."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neighbouring cases expect the same line, so without clearing the second would pass on
        // the line of the first.
        log_.Clear();
        c.request(*this);
        EXPECT_TRUE(heard_.empty()) << "never inside the call";
        EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, c.line));
        EXPECT_TRUE(RunFramesUntil([this] { return !heard_.empty(); }));
        // Five more frames give a second callback the chance to show up in the list.
        RunFrames(5);
        EXPECT_EQ(heard_, std::vector<std::string>{"failure"}) << "not linked elsewhere, no e-mail";
        heard_.clear();
    }
    EXPECT_FALSE(Authentication::AppleAuthClient().IsAuthenticated());
    EXPECT_FALSE(Authentication::AppleAuthClient().IsInitialized());

    // A provider without a client gives null and an error line, so callers have to check the
    // result.
    EXPECT_EQ(Authentication::GetAuthClient(AuthProvider::Facebook), nullptr);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "No client found for the auth provider provider"));
}

}  // namespace
}  // namespace online::testing
