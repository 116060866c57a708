// The transaction queue against the real "SaveTransactions" through a relay that loses requests and
// replies on a seeded schedule, with the client torn down and restored from the device store at
// each point of a flush: every transaction is applied exactly once.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include <chrono>
#include <thread>

#include "platform/prefs/Preferences.h"
#include "profile/tests/ProfileFixture.h"
#include "testkit/DroppingRelay.h"
#include "testkit/PackLoading.h"

namespace VXH::testing {
namespace {

// Where a session's client is torn down and brought back from what the device store holds.
enum class Teardown {
    BeforeTheSend,
    InFlight,        // the request sent, not yet at the server
    AfterTheCommit,  // the server has applied it, its reply not yet back
    AfterTheReply,   // the reply applied in memory, the device store not yet written
};
constexpr int kTeardowns = 4;
constexpr int kSessions = 200;

class FlushFaultTest : public ProfileTest {
protected:
    FlushFaultTest() {
        // The game's own settings, with the functions reached through the relay.
        std::ifstream in(platform::ServiceSettings::DefaultFile(testkit::SourcePath("content")));
        nlohmann::json settings = nlohmann::json::parse(in);
        settings["hosts"]["functions"] = relay_.Origin() + "/functions";
        const std::filesystem::path file = folder_ / "services.json";
        std::ofstream(file) << settings.dump();
        online::testing::FirebaseManager::Startup().servicesFile = file;
    }

    void SetUp() override {
        ProfileTest::SetUp();
        StartOnline();
        backend::Backend* backend = online::testing::FirebaseManager::Instance()->LocalBackend();
        relay_.SetTarget(backend->Origin());
        backend->Seed(VXHProfile::LocalPlayerProfileStatsPath(),
                      {{"Gold", 0},
                       {"Missions",
                        {{"ActiveMissions",
                          {{{"ID", "Collect_Gold"},
                            {"IsSkipped", false},
                            {"Claimed", false},
                            {"Tracker", 0},
                            {"Target", 1000000}}}},
                         {"CurrentSets", {{{"SkipAmount", 20}, {"MissionReward", 15}}}}}}});
    }

    static TransactionManager& Queue() { return TransactionManager::Instance(); }
    std::int64_t StoredTracker() {
        const nlohmann::json stats =
            nlohmann::json::parse(Stored(VXHProfile::LocalPlayerProfileStatsPath()), nullptr, false);
        return stats["Missions"]["ActiveMissions"][0]["Tracker"].get<std::int64_t>();
    }
    // Asks for a send and runs until it has ended; true when it succeeded.
    bool Send() {
        std::optional<bool> succeeded;
        Queue().SaveTransactions([&succeeded] { succeeded = true; }, [&succeeded] { succeeded = false; });
        EXPECT_TRUE(RunFramesUntil([&succeeded] { return succeeded.has_value(); }));
        return succeeded.value_or(false);
    }
    // Sends until the queue has gone, as the game's retries do.
    void Flush() {
        for (int attempt = 0; attempt < 100 && !Queue().Transactions.empty(); ++attempt) {
            Send();
        }
        EXPECT_TRUE(Queue().Transactions.empty());
    }
    // Starts a send whose request the relay holds at `point`, and runs frames until it is held there.
    // No frame runs while it is held: a frame waits for the local exchanges under way.
    void SendHeldAt(testkit::DroppingRelay::HoldPoint point) {
        relay_.HoldNext(point);
        Queue().SaveTransactions(nullptr, nullptr);
        ASSERT_TRUE(RunFramesUntil([this] {
            for (int waited = 0; waited < 200 && !relay_.Holding(); ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return relay_.Holding();
        }));
    }

    testkit::DroppingRelay relay_;
};

TEST_F(FlushFaultTest, EachTransactionIsAppliedOnceWhateverIsLostAndWhereverTheClientStops) {
    std::int64_t tracker = 0;
    for (int session = 0; session < kSessions; ++session) {
        SCOPED_TRACE(session);
        std::mt19937 draws(static_cast<std::uint32_t>(session));
        relay_.Schedule(static_cast<std::uint32_t>(session), 25, 25);
        const int transactions = 1 + static_cast<int>(draws() % 3);
        for (int recorded = 0; recorded < transactions; ++recorded) {
            const std::int32_t step = 1 + static_cast<std::int32_t>(draws() % 5);
            Queue().UpdateMissionTracker({"Collect_Gold", static_cast<std::int32_t>(tracker),
                                          static_cast<std::int32_t>(tracker + step)});
            tracker += step;
        }
        switch (static_cast<Teardown>(session % kTeardowns)) {
            case Teardown::BeforeTheSend:
                TransactionManager::Forget();
                break;
            // The client ends while its request is held; released, the request reaches the server
            // late, beside the restored client's own.
            case Teardown::InFlight:
                SendHeldAt(testkit::DroppingRelay::HoldPoint::BeforeTheServer);
                TransactionManager::Forget();
                relay_.Release();
                break;
            case Teardown::AfterTheCommit:
                SendHeldAt(testkit::DroppingRelay::HoldPoint::AfterTheServer);
                TransactionManager::Forget();
                relay_.Release();
                break;
            case Teardown::AfterTheReply: {
                platform::Preferences& device = platform::Preferences::Device();
                const std::string beforeTheReply = device.GetString(TransactionManager::kStoreKey);
                Flush();
                device.SetString(TransactionManager::kStoreKey, beforeTheReply);
                TransactionManager::Forget();
                break;
            }
        }
        Flush();
        ASSERT_EQ(StoredTracker(), tracker);
    }
    // A change applied twice would have been refused the second time, for its old tracker value.
    for (const std::string& warning : Lines(engine::LogLevel::Warning)) {
        EXPECT_EQ(warning.find("refused"), std::string::npos) << warning;
    }
}

}  // namespace
}  // namespace VXH::testing
