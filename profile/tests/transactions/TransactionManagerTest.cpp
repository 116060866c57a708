// The transaction queue against "SaveTransactions" and "OpenLootBox" test functions on the local backend.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "common/RecordJson.h"
#include "engine/core/Engine.h"
#include "online/networking/NetworkinMan.h"
#include "platform/prefs/Preferences.h"
#include "profile/tests/ProfileFixture.h"

namespace VXH::testing {
namespace {

using Brackwyn::Common::RecordJson;
using Type = Transaction::TransactionType;

// Queue() looks the instance up on every call, so the first use after Forget() gets the manager
// rebuilt from the device store. The tests change the queue through it, then compare three views:
// the queue in memory, the text on the device and what the local backend received.
class TransactionManagerTest : public ProfileTest {
protected:
    static TransactionManager& Queue() { return TransactionManager::Instance(); }
    // Hides the base fixture's Stored(path), which reads the backend: here the name means the
    // queue's text on the device.
    static std::string Stored() {
        return platform::Preferences::Device().GetString(TransactionManager::kStoreKey);
    }
    // Keeps the queue's order, so comparing two results checks the sequence as well as the
    // members.
    static std::vector<std::string> Ids(const std::vector<Transaction>& transactions) {
        std::vector<std::string> ids;
        for (const Transaction& transaction : transactions) {
            ids.push_back(transaction.ID);
        }
        return ids;
    }
    // The IDs a "SaveTransactions" request carried.
    static std::vector<std::string> Carried(const FunctionCall& call) {
        // The request carries the whole manager as one JSON field. Text that does not read back
        // makes value() throw, which fails the test.
        for (const auto& [name, value] : call.fields) {
            if (name == "transactionManager") {
                return Ids(RecordJson::Read<TransactionManager>(value).value.value().Transactions);
            }
        }
        // A request without the field yields an empty list, so two such requests would compare
        // equal; tests that compare calls check the size too.
        return {};
    }
    // Runs SaveTransactions to its end; true when it succeeded.
    bool Send() {
        // Empty means no callback has run yet, which a plain bool could not tell from a failed
        // send.
        std::optional<bool> succeeded;
        Queue().SaveTransactions([&succeeded] { succeeded = true; }, [&succeeded] { succeeded = false; });
        EXPECT_TRUE(RunFramesUntil([&succeeded] { return succeeded.has_value(); }));
        return succeeded.value_or(false);
    }
    // Works for a new and a returning player alike: the sign-in is tried first, and its failure
    // creates the account.
    void SignInWithEmail(const std::string& email) {
        bool done = false;
        auto& auth = Brackwyn::Authentication::FirebaseAuthClient::Instance();
        auth.SignInWithEmailAndPassword(
            email, "secret-password", [&done] { done = true; },
            [&] {
                // If the creation fails as well, `done` stays false and the wait below fails the
                // test.
                auth.CreateAccountWithEmailAndPassword(
                    email, "secret-password", [&done] { done = true; }, nullptr);
            });
        ASSERT_TRUE(RunFramesUntil([&done] { return done; }));
    }
};

TEST_F(TransactionManagerTest, ARestartRestoresTheQueueItsRecordsItsOwnerAndItsIds) {
    StartOnline();
    EXPECT_FALSE(platform::Preferences::Device().HasKey(TransactionManager::kStoreKey));
    // Old and new value are both 4, so there is no change to record and the store stays untouched.
    Queue().UpdateMissionTracker({"Collect_Gold", 4, 4});
    EXPECT_FALSE(platform::Preferences::Device().HasKey(TransactionManager::kStoreKey));
    EXPECT_TRUE(Queue().Transactions.empty());

    Queue().BuyCar({"LaraCar", 100});
    Queue().HandleTutorialWeaponStage();
    Queue().StageEarnedGold(5);
    Queue().LootBoxSetID("Box_Rare");
    Queue().SetStage({"Stage2"});
    const std::string before = RecordJson::Write(Queue()).value.value();
    const std::vector<std::string> ids = Ids(Queue().Transactions);

    TransactionManager::Forget();
    EXPECT_EQ(RecordJson::Write(Queue()).value.value(), before);
    EXPECT_EQ(Ids(Queue().Transactions), ids);
    // No StartStage ran, yet the staged gold has a run to go into: it comes back at the default
    // wave 1, without a stage ID.
    EXPECT_EQ(Queue().CurrentStageTransaction->LatestWave, 1);
    EXPECT_FALSE(Queue().CurrentStageTransaction->StageID.has_value());
    // The owner lies under its own key beside the queue, which lets a later sign-in tell whose
    // changes these are.
    EXPECT_EQ(platform::Preferences::Device().GetString(TransactionManager::kOwnerKey), Uid());
}

TEST_F(TransactionManagerTest, ASuccessRemovesExactlyWhatItsRequestCarried) {
    StartOnline();
    // The delayed reply leaves time to record another change while the first request is under way.
    Register(
        "SaveTransactions",
        [] {
            return Answer{200, "{}"};
        },
        std::chrono::milliseconds(200));
    Queue().SetStage({"Stage1"});
    bool sent = false;
    Queue().SaveTransactions([&sent] { sent = true; }, nullptr);
    // Once the backend has the call, its content is settled, so the purchase below cannot be part
    // of it.
    ASSERT_TRUE(RunFramesUntil([this] { return !Calls("SaveTransactions").empty(); }));
    Queue().BuyCar({"LaraCar", 100});
    const std::string added = Queue().Transactions.back().ID;
    ASSERT_TRUE(RunFramesUntil([&sent] { return sent; }));

    // Emptying the whole queue on success would lose the purchase; only the stage change may go,
    // in memory and on the device.
    EXPECT_EQ(Ids(Queue().Transactions), std::vector<std::string>{added});
    EXPECT_EQ(Ids(RecordJson::Read<TransactionManager>(Stored()).value->Transactions),
              std::vector<std::string>{added});
}

TEST_F(TransactionManagerTest, AFailedSendKeepsTheQueueAndStoresItFirst) {
    StartOnline();
    Register("SaveTransactions", 299);
    Queue().StartStage("Stage1");
    Queue().StageKilledEnemy({"Enemy_Charger", EnemyCategory::Normal});
    bool finished = false;
    Queue().FinishStage(true, [&finished] { finished = true; });
    // Before the request leaves, the run is on the device.
    const TransactionManager stored = RecordJson::Read<TransactionManager>(Stored()).value.value();
    // The kill is folded into the run's record, so one transaction is queued, not two.
    ASSERT_EQ(stored.Transactions.size(), 1u);
    EXPECT_EQ(stored.Transactions[0].Type, Type::FinishStage);
    // Waiting for the call alone would end too early, with the reply still to come; IsSending()
    // turns false once it has been handled.
    ASSERT_TRUE(
        RunFramesUntil([this] { return !Calls("SaveTransactions").empty() && !Queue().IsSending(); }));
    EXPECT_FALSE(finished);
    EXPECT_EQ(Ids(Queue().Transactions), Ids(stored.Transactions));
    EXPECT_EQ(Ids(RecordJson::Read<TransactionManager>(Stored()).value->Transactions),
              Ids(stored.Transactions));
}

TEST_F(TransactionManagerTest, ASendThatDiedWithItsSceneLeavesTheNextToCarryTheSameIds) {
    StartOnline();
    Register(
        "SaveTransactions",
        [] {
            return Answer{200, "{}"};
        },
        std::chrono::milliseconds(300));
    Queue().StartStage("Stage1");
    Queue().FinishStage(false, nullptr);
    ASSERT_TRUE(Queue().IsSending());
    // The send loses the object that carries it while its reply is 300 ms away, so neither of its
    // callbacks can be relied on.
    engine::Destroy(Brackwyn::Networking::NetworkinMan::Instance().Owner());
    RunFrames(1);
    // Sends go one at a time, so one still counted as under way would hold back the next.
    EXPECT_FALSE(Queue().IsSending());

    EXPECT_TRUE(Send());
    ASSERT_TRUE(RunFramesUntil([this] { return Calls("SaveTransactions").size() == 2; }));
    const std::vector<FunctionCall> calls = Calls("SaveTransactions");
    // The server may have applied the first request; only the same ID lets it recognise the
    // repeat.
    EXPECT_EQ(Carried(calls[0]), Carried(calls[1]));
    EXPECT_EQ(Carried(calls[0]).size(), 1u);
    EXPECT_TRUE(Queue().Transactions.empty());
    // The given-up send answers too, late, and changes nothing.
    RunFrames(400);
    EXPECT_TRUE(Queue().Transactions.empty());
}

TEST_F(TransactionManagerTest, SendsAskedForTogetherGoOneAtATime) {
    StartOnline();
    std::atomic<int> inFlight{0};
    std::atomic<int> most{0};
    Register("SaveTransactions", [&] {
        // Sends in turn give 1 each time; if two overlapped, the second would raise inFlight to 2
        // and `most` would keep it. The sleep widens the window for that.
        most = std::max(most.load(), ++inFlight);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        --inFlight;
        return Answer{200, "{}"};
    });
    Queue().SetStage({"Stage1"});
    int answered = 0;
    Queue().SaveTransactions([&answered] { ++answered; }, nullptr);
    // Recorded after the first send was asked for, so the first request carries Stage1 alone and
    // the second Stage2 alone.
    Queue().SetStage({"Stage2"});
    Queue().SaveTransactions([&answered] { ++answered; }, nullptr);
    ASSERT_TRUE(RunFramesUntil([&answered] { return answered == 2; }));
    EXPECT_EQ(most.load(), 1);
    const std::vector<FunctionCall> calls = Calls("SaveTransactions");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(Carried(calls[0]).size(), 1u);
    EXPECT_EQ(Carried(calls[1]).size(), 1u);
    EXPECT_NE(Carried(calls[0]), Carried(calls[1]));
}

TEST_F(TransactionManagerTest, AnotherPlayersQueueIsNeverSentAndReturnsWithThem) {
    StartOnline(false);
    Register("SaveTransactions", 200);
    SignInWithEmail("first@example.com");
    // Kept now, because Uid() follows whoever is signed in and the parked queue's key is built
    // from this one.
    const std::string first = Uid();
    Queue().BuyCar({"LaraCar", 100});
    const std::vector<std::string> firstIds = Ids(Queue().Transactions);

    SignOut();
    SignInWithEmail("second@example.com");
    EXPECT_TRUE(Queue().Transactions.empty());
    Queue().SetStage({"Stage2"});
    EXPECT_TRUE(Send());
    ASSERT_EQ(Calls("SaveTransactions").size(), 1u);
    EXPECT_NE(Carried(Calls("SaveTransactions")[0]), firstIds);
    // The first player's queue is parked under the prefix plus their ID, out of reach of the
    // second player's sends.
    EXPECT_TRUE(
        platform::Preferences::Device().HasKey(std::string(TransactionManager::kOtherPlayerPrefix) + first));

    SignOut();
    SignInWithEmail("first@example.com");
    EXPECT_EQ(Ids(Queue().Transactions), firstIds);
    // The parked copy goes once it is the live queue again, so it cannot be brought back a second
    // time.
    EXPECT_FALSE(
        platform::Preferences::Device().HasKey(std::string(TransactionManager::kOtherPlayerPrefix) + first));
}

// Entries are keyed by enemy and category together, in order of first kill: the two normal
// chargers share one entry with count 2, while the mini-boss charger and the healer get their own.
TEST_F(TransactionManagerTest, KillsAreCountedByEnemyAndCategory) {
    StartOnline();
    Queue().StartStage("Stage1");
    Queue().StageKilledEnemy({"Enemy_Charger", EnemyCategory::Normal});
    Queue().StageKilledEnemy({"Enemy_Charger", EnemyCategory::MiniBoss});
    Queue().StageKilledEnemy({"Enemy_Charger", EnemyCategory::Normal});
    Queue().StageKilledEnemy({"Enemy_Healer", EnemyCategory::Normal});
    const std::vector<FinishStageTransaction::Enemy>& enemies = Queue().CurrentStageTransaction->Enemies;
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(enemies[0].Count, 2);
    EXPECT_EQ(enemies[1].Count, 1);
    EXPECT_EQ(enemies[2].Count, 1);
}

TEST_F(TransactionManagerTest, ALootBoxOpensOnlyAfterTheQueueWentAndKeepsItsIdUntilApplied) {
    StartOnline();
    Register("SaveTransactions", 299);
    Register("OpenLootBox", 222);
    int failed = 0;
    int opened = 0;
    const auto open = [&] { Queue().OpenLootBox([&opened] { ++opened; }, [&failed] { ++failed; }); };

    open();
    // Checked without running a frame: with no box set, the failure callback runs inside the call.
    EXPECT_EQ(failed, 1);  // no box yet
    Queue().LootBoxSetID("Box_Rare");
    Queue().LootBoxSetItems({"A"});
    Queue().SetStage({"Stage2"});
    // The queued stage change has to go first and its send fails, so the opening fails before
    // "OpenLootBox" is reached.
    open();
    ASSERT_TRUE(RunFramesUntil([&failed] { return failed == 2; }));
    EXPECT_TRUE(Calls("OpenLootBox").empty());

    // Drops the queued change but not the box, so the next attempts get through to the function.
    Queue().Clear();
    open();
    ASSERT_TRUE(RunFramesUntil([&failed] { return failed == 3; }));
    // The box and the ID of its failed opening must both come back from the device.
    TransactionManager::Forget();
    open();
    ASSERT_TRUE(RunFramesUntil([&failed] { return failed == 4; }));
    Queue().LootBoxSetPriceAndCurrency(30, FinishStageTransaction::BoughtItem::Currency::Gems);
    Register("OpenLootBox", 200);
    open();
    ASSERT_TRUE(RunFramesUntil([&opened] { return opened == 1; }));

    const std::vector<FunctionCall> calls = Calls("OpenLootBox");
    // Five attempts were made, but the first two ended before the request: only the two failures
    // after Clear() and the final success count.
    ASSERT_EQ(calls.size(), 3u);
    const auto opening = [](const FunctionCall& call) {
        return RecordJson::Read<Transaction>(call.fields.back().second).value.value();
    };
    EXPECT_EQ(opening(calls[0]).ID, opening(calls[1]).ID);  // also across a restart
    EXPECT_NE(opening(calls[1]).ID, opening(calls[2]).ID);  // a field set again: a new opening
    EXPECT_EQ(opening(calls[2]).Type, Type::OpenLootBox);
    // The body is JSON text inside the transaction's JSON, hence the second read.
    EXPECT_EQ(RecordJson::Read<LootBoxTransaction>(opening(calls[2]).Body).value->PricePaid, 30);
    EXPECT_FALSE(Queue().CurrentLootBoxTransaction.has_value());
}

TEST_F(TransactionManagerTest, WhatCannotBeSentOrReadIsSetAsideAndTheQueueGoesOn) {
    StartOnline();
    platform::Preferences& store = platform::Preferences::Device();
    // Cut off in the middle of an entry, so the text as a whole does not parse; it is kept
    // unchanged under another key instead of being lost.
    store.SetString(TransactionManager::kStoreKey, "{\"Transactions\":[{\"Type\":");
    TransactionManager::Forget();
    EXPECT_TRUE(Queue().Transactions.empty());
    EXPECT_EQ(store.GetString(TransactionManager::kUnreadableKey), "{\"Transactions\":[{\"Type\":");
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                              "[TransactionManager]::Restore: the stored queue does not parse"));

    // The first entry's type is outside the known range and is set aside alone; the second is
    // known but lacks an ID, and stays.
    store.SetString(
        TransactionManager::kStoreKey,
        R"({"Transactions":[{"Type":99,"Body":"","Version":"v9","ID":"a"},{"Type":9,"Body":"{}"}]})");
    TransactionManager::Forget();
    ASSERT_EQ(Queue().Transactions.size(), 1u);
    EXPECT_EQ(Queue().Transactions[0].Type, Type::SetStage);
    EXPECT_EQ(Queue().Transactions[0].ID.size(), 32u);  // stored before IDs: given one now

    Register("SaveTransactions", 211);
    Queue().BuyCar({"LaraCar", 100});
    EXPECT_FALSE(Send());
    // The send failed, yet nothing is left to retry: this answer moves the carried changes to the
    // set-aside list.
    EXPECT_TRUE(Queue().Transactions.empty());
    const nlohmann::json setAside = nlohmann::json::parse(store.GetString(TransactionManager::kSetAsideKey));
    // The list grows across restores and sends: type 99 from the restore, then the stored stage
    // change and the purchase from the refused request.
    ASSERT_EQ(setAside.size(), 3u);
    EXPECT_EQ(setAside[0]["Type"], 99);
    EXPECT_EQ(setAside[2]["Type"], static_cast<int>(Type::BuyCar));
}

}  // namespace
}  // namespace VXH::testing
