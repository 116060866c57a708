// The cloud-function client against test functions on the real local backend.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/RecordJson.h"
#include "interfaces/profile/IGameStatics.h"
#include "profile/tests/ProfileFixture.h"

namespace VXH::testing {
namespace {

using Brackwyn::Common::RecordJson;
using Fields = std::vector<std::pair<std::string, std::string>>;

// What one call reported.
struct Outcome {
    // Counters instead of flags, so that a callback called twice, or both callbacks called, fails
    // the tests.
    int completions = 0;
    int failures = 0;
    // Stays empty when the failure callback takes no code, which keeps that apart from a reported
    // code of 0.
    std::optional<int> code;  // what a code callback got
};

// One row per cloud function: how to call it and how its log lines read. The tests loop over these
// rows, so the differences in wording and callback type live here and not in branches of the
// tests.
struct Function {
    std::string name;
    bool passesCode;      // its failure callback takes the code
    std::string plain;    // " " or " : " between the name and the text of its lines
    std::string success;  // its success line's text
    std::string requestError;
    std::function<void(Outcome&)> call;
};

// The three helpers turn an Outcome into the callbacks that fill it. Those callbacks hold a
// reference, so the Outcome has to live until the function has reported; Run waits for that. The
// rows capture the helpers by value because the helpers themselves end with this function.
std::vector<Function> Functions() {
    const auto done = [](Outcome& outcome) { return [&outcome] { ++outcome.completions; }; };
    const auto failed = [](Outcome& outcome) { return [&outcome] { ++outcome.failures; }; };
    const auto failedWith = [](Outcome& outcome) {
        return [&outcome](int code) {
            ++outcome.failures;
            outcome.code = code;
        };
    };
    return {
        {"SaveTransactions", true, " ", "successfully saved transactions", "Error=: ",
         [=](Outcome& outcome) {
             VXHCloudMethods::SaveTransactions(TransactionManager::Instance(), done(outcome),
                                               failedWith(outcome));
         }},
        {"OpenLootBox", false, " ", "successfully saved transactions", "Error=: ",
         [=](Outcome& outcome) {
             VXHCloudMethods::OpenLootBox(Transaction(), done(outcome), failed(outcome));
         }},
        {"IAPurchase", true, " : ", "Request completed successfully.", "Request error=: ",
         [=](Outcome& outcome) {
             VXHCloudMethods::IAPurchase("gems_10", PurchaseInfo(), done(outcome), failedWith(outcome));
         }},
        {"BuyPackage", true, " : ", "Request completed successfully.", "Request error=: ",
         [=](Outcome& outcome) {
             VXHCloudMethods::BuyPackage("Gold_1", done(outcome), failedWith(outcome));
         }},
        {"ResetMissions", true, " : ", "Request completed successfully.", "Request error=: ",
         [=](Outcome& outcome) { VXHCloudMethods::ResetMissions(done(outcome), failedWith(outcome)); }},
        {"UpdateProfileStageProgress", false, " ", "successfully saved transactions", "Error=: ",
         [=](Outcome& outcome) {
             VXHCloudMethods::UpdateProfileStageProgress(done(outcome), failed(outcome));
         }},
    };
}

class VXHCloudMethodsTest : public ProfileTest {
protected:
    // Calls `function` and runs frames until it reported and a few more, so that a second report shows.
    Outcome Run(const Function& function) {
        Outcome outcome;
        function.call(outcome);
        // Waits for the first report of either kind, success or failure. The three extra frames
        // that follow give a wrong second report time to raise a counter before the Outcome is
        // copied out.
        EXPECT_TRUE(RunFramesUntil([&outcome] { return outcome.completions + outcome.failures > 0; }, 4000));
        RunFrames(3);
        return outcome;
    }
    // Builds the exact line expected in the log. With " : " as the separator, BuyPackage gives
    // "[VXHCloudMethods]::BuyPackage : Request completed successfully."; with " ",
    // SaveTransactions gives "[VXHCloudMethods]::SaveTransactions no transactions sent".
    static std::string Line(const Function& function, const std::string& text) {
        return "[VXHCloudMethods]::" + function.name + function.plain + text;
    }
};

// Compares the posted forms with fields worked out beforehand, in order, because a Fields value is
// a list of pairs and not a map. The user token is checked apart, as its value isn't known in
// advance.
TEST_F(VXHCloudMethodsTest, EachFunctionPostsItsFieldsInOrder) {
    StartOnline();
    const std::string version(IGameStatics::CurrentVersion());
    TransactionManager::Instance().SetStage({"Stage2"});
    // Written before anything is sent, from the same queue that is posted later. Each transaction
    // carries its own time and random ID, so a queue built a second time would not give the same
    // text; `opening` is shared between expectation and call for the same reason.
    const std::string queue = RecordJson::Write(TransactionManager::Instance()).value.value();
    Transaction opening;
    opening.Type = Transaction::TransactionType::OpenLootBox;
    PurchaseInfo purchase;
    purchase.ProductID = "gems_10";
    const std::map<std::string, Fields> expected = {
        {"SaveTransactions",
         {{"gameVersion", version}, {"gameSettingsVersion", "v5"}, {"transactionManager", queue}}},
        {"OpenLootBox",
         {{"gameVersion", version},
          {"gameSettingsVersion", "v5"},
          {"transaction", RecordJson::Write(opening).value.value()}}},
        {"IAPurchase",
         {{"gameVersion", version},
          {"gameSettingsVersion", "v5"},
          {"productID", "gems_10"},
          {"purchaseInfo", RecordJson::Write(purchase).value.value()}}},
        {"BuyPackage", {{"gameVersion", version}, {"gameSettingsVersion", "v5"}, {"packageID", "Gold_1"}}},
        {"ResetMissions", {{"gameVersion", version}, {"gameSettingsVersion", "v5"}}},
        {"UpdateProfileStageProgress", {{"gameSettingsVersion", "v5"}}},
    };
    for (const auto& [name, fields] : expected) {
        Register(name, 200);
    }
    bool done = false;
    const auto count = [&done] { done = true; };
    // Null callbacks are allowed for both outcomes. Only the last call gets one, which tells the
    // test when the stage progress has been answered.
    VXHCloudMethods::SaveTransactions(TransactionManager::Instance(), nullptr, nullptr);
    VXHCloudMethods::OpenLootBox(opening, nullptr, nullptr);
    VXHCloudMethods::IAPurchase("gems_10", purchase, nullptr, nullptr);
    VXHCloudMethods::BuyPackage("Gold_1", nullptr, nullptr);
    VXHCloudMethods::ResetMissions(nullptr, nullptr);
    // The queue is not empty: it goes first, then the stage progress.
    VXHCloudMethods::UpdateProfileStageProgress(count, nullptr);
    ASSERT_TRUE(RunFramesUntil([&done] { return done; }));
    // Six calls make seven forms: UpdateProfileStageProgress posts the waiting queue through
    // SaveTransactions before its own form, so SaveTransactions arrives twice. The other calls may
    // still be under way when `done` is set, hence the second wait.
    ASSERT_TRUE(RunFramesUntil([this] { return Calls().size() == 7; }));
    for (const auto& [name, fields] : expected) {
        SCOPED_TRACE(name);
        // Calls returns a copy, and `sent` refers into it, so the copy needs a name to stay alive
        // through the checks.
        const std::vector<FunctionCall> calls = Calls(name);
        ASSERT_FALSE(calls.empty());
        const Fields& sent = calls.back().fields;
        // One field more than expected: the token, which comes first. The comparison below skips
        // it and takes the rest in order, so BuyPackage must have sent four fields, the last being
        // packageID.
        ASSERT_EQ(sent.size(), fields.size() + 1);
        EXPECT_EQ(sent.front().first, "token");
        EXPECT_FALSE(sent.front().second.empty());
        EXPECT_EQ(Fields(sent.begin() + 1, sent.end()), fields);
    }
    const std::vector<FunctionCall> calls = Calls();
    // Holds because the stage progress is posted only after the queue has gone out, and `done`
    // follows its answer.
    EXPECT_EQ(calls.back().function, "UpdateProfileStageProgress");
    // The first field's value is the user token, which must not turn up in the info log.
    for (const std::string& line : Lines(engine::LogLevel::Info)) {
        EXPECT_EQ(line.find(Calls("BuyPackage").front().fields.front().second), std::string::npos) << line;
    }
}

// Runs each function through each kind of answer, then once more signed out. Every run must end in
// exactly one callback, and the log must hold the line that belongs to that answer.
TEST_F(VXHCloudMethodsTest, EveryOutcomeReachesOneCallbackWithItsCodeAndLine) {
    StartOnline();
    // Keeps the time-out case short: that function answers after 1500 ms, past the limit of one
    // second. The fixture's destructor sets the limit back to 60.
    VXHCloudMethods::TimeoutSeconds = 1;
    Brackwyn::Common::BwDebugLogger::ForceOn = true;
    VXHProfile::SetLocalPlayer(CollectiveProfile());
    // Statuses such as 210 or 299 reach a code callback unchanged, while an HTTP error or a
    // time-out becomes -1. The 0 of the success row is not compared, since no failure callback
    // runs there.
    struct Case {
        const char* what;
        int status;  // what the function answers; 0: it answers too late
        int code;    // what a code callback gets
    };
    const Case cases[] = {
        {"success", 200, 0},           {"invalid transaction", 210, 210},
        {"no usable queue", 211, 211}, {"purchase refused", 231, 231},
        {"timer not ready", 250, 250}, {"another code", 299, 299},
        {"HTTP 401", 401, -1},         {"time-out", 0, -1},
    };
    for (const Function& function : Functions()) {
        for (const Case& entry : cases) {
            SCOPED_TRACE(function.name + ": " + entry.what);
            const int status = entry.status;
            // Registering the name again replaces the answer of the previous case. Status 0 is
            // only a marker of the table, so the late answer itself is an ordinary 200, and what
            // fails it is the delay.
            Register(
                function.name,
                [status] {
                    return Answer{status == 0 ? 200 : status, "{}"};
                },
                std::chrono::milliseconds(status == 0 ? 1500 : 0));
            // Without this, a line left by an earlier case could satisfy the checks below.
            log_.Clear();
            const Outcome outcome = Run(function);
            EXPECT_EQ(outcome.completions, status == 200 ? 1 : 0);
            EXPECT_EQ(outcome.failures, status == 200 ? 0 : 1);
            if (status != 200 && function.passesCode) {
                EXPECT_EQ(outcome.code, entry.code);
            }
            if (status == 200) {
                EXPECT_TRUE(HasLine(engine::LogLevel::Info, Line(function, function.success)));
            } else if (status == 211 && function.name == "SaveTransactions") {
                // 211 is a failure to the caller but is logged as information. This and the 210
                // branch come before the general one because only SaveTransactions words them
                // specially; OpenLootBox answering 210 logs "Other Error. ResponseCode=210".
                EXPECT_TRUE(HasLine(engine::LogLevel::Info, Line(function, "no transactions sent")));
            } else if (status == 210 && function.name == "SaveTransactions") {
                EXPECT_TRUE(HasLine(engine::LogLevel::Error, Line(function, "invalid transaction type")));
            } else if (entry.code > 0) {
                EXPECT_TRUE(HasLine(engine::LogLevel::Error,
                                    Line(function, "Other Error. ResponseCode=" + std::to_string(status))));
            } else {
                // Reached by the cases with code -1. Only the beginning of the line is matched, as
                // the error text after it comes from the request.
                EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, Line(function, function.requestError)));
            }
        }
    }

    // Signing out comes last because the cases above need a token. Without one, each function must
    // still report one failure, with -1 where a code is passed, instead of staying silent.
    SignOut();
    for (const Function& function : Functions()) {
        SCOPED_TRACE(function.name + ": no token");
        log_.Clear();
        const Outcome outcome = Run(function);
        EXPECT_EQ(outcome.completions, 0);
        EXPECT_EQ(outcome.failures, 1);
        if (function.passesCode) {
            EXPECT_EQ(outcome.code, -1);
        }
        EXPECT_TRUE(HasLine(engine::LogLevel::Error, Line(function, "Failed to get user token.")));
    }
}

// A status of 200 is not enough for success: the body must also read as a record. If it doesn't,
// the local player has to stay as it was, with no update event raised.
TEST_F(VXHCloudMethodsTest, AnUnreadableRecordOfASuccessIsAFailureThatInstallsNothing) {
    StartOnline();
    CollectiveProfile player;
    player.ProfileStats.InitStats();
    player.ProfileStats.Missions.emplace().Round = 3;
    VXHProfile::SetLocalPlayer(player);
    int updates = 0;
    // The event is static and the listener refers to a local variable; the fixture's destructor
    // clears the event so that no later test calls it.
    VXHProfile::PlayerStatsUpdated.Add(std::function<void()>([&updates] { ++updates; }));

    // Two ways to be unreadable: text that isn't JSON at all, and valid JSON with a word where a
    // number belongs.
    Register("ResetMissions", 200, "not a record");
    Register("UpdateProfileStageProgress", 200, R"({"Gold":"lots"})");
    std::optional<int> code;
    bool failed = false;
    VXHCloudMethods::ResetMissions(nullptr, [&code](int reply) { code = reply; });
    VXHCloudMethods::UpdateProfileStageProgress(nullptr, [&failed] { failed = true; });
    ASSERT_TRUE(RunFramesUntil([&] { return code && failed; }));
    EXPECT_EQ(*code, -1);
    // 500 is the gold InitStats gives and 3 the round set above, so neither reply left a trace.
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.Gold, 500);
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.Missions->Round, 3);
    EXPECT_EQ(updates, 0);

    // The same two functions with readable bodies, to show that the first half failed because of
    // the bodies and not the setup.
    Register("ResetMissions", 200, R"({"Round":2})");
    Register("UpdateProfileStageProgress", 200, R"({"Gold":40})");
    bool reset = false;
    bool updated = false;
    VXHCloudMethods::ResetMissions([&reset] { reset = true; }, nullptr);
    VXHCloudMethods::UpdateProfileStageProgress([&updated] { updated = true; }, nullptr);
    ASSERT_TRUE(RunFramesUntil([&] { return reset && updated; }));
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.Gold, 40);
    // Two successes, yet the event is raised once in all.
    EXPECT_EQ(updates, 1);
}

}  // namespace
}  // namespace VXH::testing
