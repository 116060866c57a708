// Two devices of one player flushing their queues to "SaveTransactions" at once, each through a link
// that loses requests and replies on its own seeded schedule and sends again until it is answered:
// every transaction of both is applied exactly once.

#include <thread>

#include "backend/functions/TransactionRules.h"
#include "backend/tests/functions/FunctionFixture.h"
#include "engine/core/Log.h"
#include "testkit/DroppingRelay.h"

namespace backend {
namespace {

constexpr int kFlushes = 6;
constexpr int kPerFlush = 4;

nlohmann::json Mission(const std::string& id) {
    return {{"ID", id}, {"IsSkipped", false}, {"Claimed", false}, {"Tracker", 0}, {"Target", 100000}};
}

class TwoDevicesTest : public FunctionFixture {
protected:
    // One device: its own mission's tracker moved up in `kFlushes` queues of `kPerFlush`, each queue
    // sent until it is answered 200. Answers the tracker it reached.
    int Device(const std::string& mission, std::uint32_t seed) {
        testkit::DroppingRelay link;
        link.SetTarget(backend_->Origin());
        link.Schedule(seed, 30, 30);
        httplib::Client client(link.Origin());
        int tracker = 0;
        for (int flush = 0; flush < kFlushes; ++flush) {
            nlohmann::json queue = {{"Transactions", nlohmann::json::array()}};
            for (int change = 0; change < kPerFlush; ++change) {
                const nlohmann::json body = {
                    {"ID", mission}, {"OldValue", tracker}, {"NewValue", tracker + 3}};
                queue["Transactions"].push_back(
                    {{"Type", static_cast<int>(functions::TransactionType::UpdateMissionTracker)},
                     {"Time", {{"value", 0}}},
                     {"Body", body.dump()},
                     {"Version", "v5"},
                     {"ID", mission + "-" + std::to_string(flush) + "-" + std::to_string(change)}});
                tracker += 3;
            }
            const std::string form = "token=" + token_ +
                                     "&gameVersion=1.0&gameSettingsVersion=v5&transactionManager=" +
                                     httplib::detail::encode_query_param(queue.dump());
            int status = 0;
            for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
                const httplib::Result answer =
                    client.Post("/functions/SaveTransactions", form, "application/x-www-form-urlencoded");
                status = answer ? answer->status : 0;
            }
            EXPECT_EQ(status, 200) << mission;
        }
        return tracker;
    }

    engine::LogCapture log_;
};

TEST_F(TwoDevicesTest, FlushingAtOnceThroughLossyLinksAppliesEachTransactionOnce) {
    SeedGameData({{"LastStageUpdateTime", {{"value", 0}}}});
    SeedProfile({{"Missions",
                  {{"ActiveMissions", {Mission("Collect_Gold"), Mission("Deal_Damage")}},
                   {"CurrentSets", {{{"SkipAmount", 20}, {"MissionReward", 15}}}}}}});
    int first = 0;
    int second = 0;
    std::thread one([&] { first = Device("Collect_Gold", 11); });
    std::thread other([&] { second = Device("Deal_Damage", 12); });
    one.join();
    other.join();
    const nlohmann::json missions = Stored()["Missions"]["ActiveMissions"];
    EXPECT_EQ(missions[0]["Tracker"], first);
    EXPECT_EQ(missions[1]["Tracker"], second);
    // A change applied twice is refused the second time, for its old tracker value.
    EXPECT_FALSE(log_.Contains(engine::LogLevel::Warning, "refused"));
}

}  // namespace
}  // namespace backend
