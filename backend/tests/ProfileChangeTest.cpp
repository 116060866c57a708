// The server's own change of a user's profile on a real server: the read, the rule and the write of
// the record with the IDs it decided are one step, so concurrent calls lose nothing, a replayed ID
// gets its first decision, and a failing rule leaves nothing behind.

#include <thread>

#include "backend/tests/BackendFixture.h"

namespace backend {
namespace {

class ProfileChangeTest : public BackendFixture {
protected:
    void SetUp() override {
        Start();
        SignUpOwnUser();
        // Credits one gold for each new "id"; an ID decided before answers its first decision.
        backend_->RegisterFunction("Credit", [](const FunctionCall& call) {
            const std::string id = call.fields.Find("id").value_or("");
            nlohmann::json decision;
            const DatabaseReply changed =
                call.database.ChangeProfile([&](const nlohmann::json& stored, DecisionLedger& ledger) {
                    if (std::optional<nlohmann::json> first = ledger.Find(call.uid, id)) {
                        decision = *first;
                        return ProfileChange{};
                    }
                    nlohmann::json next = stored.is_null() ? nlohmann::json::object() : stored;
                    next["Gold"] = next.value("Gold", 0) + 1;
                    decision = {{"credited", id}, {"gold", next["Gold"]}};
                    return ProfileChange{next, {{call.uid, id, decision}}};
                });
            return FunctionReply{changed.outcome == DatabaseReply::Outcome::Done ? 200 : 400,
                                 decision.dump()};
        });
    }

    Reply Credit(const std::string& id) { return CallFunction("Credit", "token=" + token_ + "&id=" + id); }
};

TEST_F(ProfileChangeTest, ConcurrentCallsLoseNothingAndEachIdCountsOnce) {
    constexpr int kThreads = 8;
    constexpr int kIds = 12;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([this, thread] {
            httplib::Client client(backend_->Origin());
            for (int id = 0; id < kIds; ++id) {
                // Each thread sends its own IDs twice and one shared ID every other thread sends too.
                for (const std::string& sent :
                     {std::to_string(thread) + "-" + std::to_string(id),
                      std::to_string(thread) + "-" + std::to_string(id), "shared-" + std::to_string(id)}) {
                    const httplib::Result result =
                        client.Post("/functions/Credit", "token=" + token_ + "&id=" + sent,
                                    "application/x-www-form-urlencoded");
                    ASSERT_TRUE(result);
                    EXPECT_EQ(result->status, 200);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Stored(), (nlohmann::json{{"Gold", kThreads * kIds + kIds}}));
    // A replay answers what was decided the first time, not what is stored now.
    const nlohmann::json first = Credit("shared-0").body;
    EXPECT_EQ(first["credited"], "shared-0");
    EXPECT_LE(first["gold"].get<int>(), kThreads * kIds + kIds);
    EXPECT_EQ(Credit("shared-0").body, first);
    EXPECT_EQ(Stored(), (nlohmann::json{{"Gold", kThreads * kIds + kIds}}));
}

TEST_F(ProfileChangeTest, AFailingRuleLeavesTheRecordAndTheLedgerAsTheyWere) {
    Credit("kept");
    EventReader reader(backend_->Origin(), "/Users/" + uid_ + "/ProfileStats.json?auth=" + token_);
    const struct {
        const char* name;
        ProfileRule rule;
        int status;
    } cases[] = {
        {"Throws",
         [&](const nlohmann::json&, DecisionLedger&) -> ProfileChange {
             throw std::runtime_error("the rule failed after deciding");
         },
         500},
        {"Unstorable",
         [&](const nlohmann::json&, DecisionLedger&) {
             return ProfileChange{nlohmann::json{{"bad.key", 1}}, {{uid_, "lost", true}}};
         },
         400},
        {"DecidesTwice",
         [&](const nlohmann::json&, DecisionLedger&) {
             return ProfileChange{nlohmann::json{{"Gold", 99}}, {{uid_, "lost", true}, {uid_, "lost", true}}};
         },
         500},
    };
    for (const auto& failing : cases) {
        SCOPED_TRACE(failing.name);
        backend_->RegisterFunction(failing.name, [&failing](const FunctionCall& call) {
            const DatabaseReply reply = call.database.ChangeProfile(failing.rule);
            return FunctionReply{reply.outcome == DatabaseReply::Outcome::Done ? 200 : 400, "{}"};
        });
        EXPECT_EQ(CallFunction(failing.name, "token=" + token_).status, failing.status);
        EXPECT_EQ(Stored(), (nlohmann::json{{"Gold", 1}}));
    }
    // Nothing of "lost" was recorded, so it is new; listeners saw only the value and that change.
    EXPECT_EQ(Credit("lost").body, (nlohmann::json{{"credited", "lost"}, {"gold", 2}}));
    const std::vector<nlohmann::json> events = reader.WaitFor(2);
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0]["data"], (nlohmann::json{{"path", "/"}, {"data", {{"Gold", 1}}}}));
    EXPECT_EQ(events[1]["data"], (nlohmann::json{{"path", "/"}, {"data", {{"Gold", 2}}}}));
}

TEST_F(ProfileChangeTest, TheLedgerIsOutOfTheRestApisReach) {
    Credit("a");
    // The user's whole record holds no decided IDs, so no client can read or remove them.
    EXPECT_EQ(Database("GET", "Users/" + uid_, token_).body,
              (nlohmann::json{{"ProfileStats", {{"Gold", 1}}}}));
}

}  // namespace
}  // namespace backend
