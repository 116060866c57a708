#pragma once
// The process-wide queue of economy changes. A screen or mode changes the local profile itself and
// records the same change here as a typed transaction; the queue is kept in the device store, so that
// it survives a restart, and goes as one batch to "SaveTransactions", which applies it to the stored
// profile. It also carries the run in progress (sent when the run ends) and the loot box being opened
// (sent alone to "OpenLootBox"). Nothing here changes the local profile.
//
// What keeps a change from being lost or applied twice:
// - the queue is written to the device store before every send, so a closed app keeps the run;
// - every transaction carries an ID made when it was recorded; a send that gets no reply (a time-out,
//   a scene change, a killed app) sends the same IDs again and the server applies each once;
// - a success removes exactly the transactions its request carried, not those added meanwhile;
// - one send runs at a time, and one asked for meanwhile follows it; a send whose request died with
//   its scene does not hold up the next;
// - the queue belongs to the player who recorded it: another player's queue is kept aside, unsent,
//   under "Transactions-" + their id, and comes back when they sign in again;
// - replies 210 and 211, which no resend cures, and stored transactions of a type this client does not
//   know move to "Transactions-SetAside"; a stored queue that does not parse is kept under
//   "Transactions-Unreadable" and the queue starts empty.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/BwDebugLogger.h"
#include "common/Callbacks.h"
#include "common/RecordJson.h"
#include "engine/core/Object.h"
#include "online/networking/NetworkinMan.h"
#include "profile/transactions/FinishStageTransaction.h"
#include "profile/transactions/Transaction.h"

namespace VXH {

class TransactionManager {
public:
    static constexpr std::string_view kStoreKey = "Transactions";
    static constexpr std::string_view kOwnerKey = "Transactions-Owner";  // the uid of the queue's player
    static constexpr std::string_view kSetAsideKey = "Transactions-SetAside";
    static constexpr std::string_view kUnreadableKey = "Transactions-Unreadable";
    static constexpr std::string_view kOpeningKey = "Transactions-Opening";  // the loot box's envelope
    static constexpr std::string_view kOtherPlayerPrefix = "Transactions-";

    static inline Brackwyn::Common::BwDebugLogger DebugLogger{Brackwyn::DebugLoggingLevel::ErrorsOnly,
                                                              "[TransactionManager]::"};

    // What the device store and the "SaveTransactions" request carry.
    std::vector<Transaction> Transactions;                          // oldest first
    std::optional<FinishStageTransaction> CurrentStageTransaction;  // the running wave-mode run's
    std::optional<LootBoxTransaction> CurrentLootBoxTransaction;    // the box being opened

    // The queue of the signed-in player: on first use restored from the device store, and whenever
    // another player has signed in since, that player's.
    static TransactionManager& Instance();
    // Lets go of the queue in memory, so that the next Instance restores it from the device store as
    // a new start of the game does.
    static void Forget();

    void BuyCar(const BuyCarTransaction& body) { Record(Transaction::TransactionType::BuyCar, body); }
    void UpgradeCar(const UpgradeCarTransaction& body) {
        Record(Transaction::TransactionType::UpgradeCar, body);
    }
    void UpgradeItem(const UpgradeItemTransaction& body) {
        Record(Transaction::TransactionType::UpgradeItem, body);
    }
    void DisassembleItem(const DisassembleItemTransaction& body) {
        Record(Transaction::TransactionType::DisassembleItem, body);
    }
    void EquipItem(const EquipItemTransaction& body) {
        Record(Transaction::TransactionType::EquipItem, body);
    }
    void HandleTutorialWeaponStage();
    void UnequipItem(const UnequipItemTransaction& body) {
        Record(Transaction::TransactionType::UnequipItem, body);
    }
    void SetStage(const SetStageTransaction& body) { Record(Transaction::TransactionType::SetStage, body); }
    // Nothing is recorded when the value did not move.
    void UpdateMissionTracker(const UpdateMissionTrackerTransaction& body);
    void ClaimMissionReward(const ClaimMissionRewardTransaction& body) {
        Record(Transaction::TransactionType::ClaimMissionReward, body);
    }
    void SkipMission(const SkipMissionTransaction& body) {
        Record(Transaction::TransactionType::SkipMission, body);
    }
    void ClaimMissionSetReward(const ClaimMissionSetRewardTransaction& body) {
        Record(Transaction::TransactionType::ClaimMissionSetReward, body);
    }
    void ResetMissionSets(const ResetMissionSetsTransaction& body) {
        Record(Transaction::TransactionType::ResetMissionSets, body);
    }

    // The run's record; each but StartStage makes one without a stage when none is there.
    void StartStage(std::string stageID);
    void StageEarnedGold(std::int32_t gold) { CurrentStage().Gold += gold; }
    void StageEarnedExperience(std::int32_t experience) { CurrentStage().Experience += experience; }
    // A kill of an enemy already listed in the same category counts up its entry.
    void StageKilledEnemy(const FinishStageTransaction::Enemy& enemy);
    void StagePickedUpItem(std::string itemID) { CurrentStage().ItemIDs.push_back(std::move(itemID)); }
    void StagePickedUpHeart() { ++CurrentStage().Hearts; }
    void StageSetWave(std::int32_t wave) { CurrentStage().LatestWave = wave; }
    void StageBuyInGameStoreItem(const FinishStageTransaction::BoughtItem& item) {
        CurrentStage().BoughtItems.push_back(item);
    }
    void StageAddRevive(const FinishStageTransaction::Revive& revive) {
        CurrentStage().Revives.push_back(revive);
    }
    void StageAddExtraLife(const FinishStageTransaction::ExtraLifeGain& gain) {
        CurrentStage().ExtraLives.push_back(gain);
    }
    // Queues the run's result and sends the queue; without a run, only runs `callback`.
    void FinishStage(bool isWin, Brackwyn::VoidCallback callback);

    // Each starts a new opening: the envelope of the last one is dropped.
    void LootBoxSetID(std::string id);
    void LootBoxSetItems(std::vector<std::string> itemIDs);
    void LootBoxSetPriceAndCurrency(std::int32_t pricePaid,
                                    FinishStageTransaction::BoughtItem::Currency currency);
    // Sends the queue first when it holds anything, then the opening. Its envelope, and so its ID, is
    // made once per opening and kept (also in the device store) until a reply applied it.
    void OpenLootBox(Brackwyn::VoidCallback callback, Brackwyn::VoidCallback failedCallback);

    void SaveTransactions(Brackwyn::VoidCallback callback, Brackwyn::VoidCallback failedCallback);
    // Empties Transactions and stores the queue.
    void Clear();
    // Whether a send is on its way and can still answer.
    bool IsSending() const;

    // The whole queue to the device store.
    void Store() const;

    TransactionManager() = default;

private:
    struct Waiting {
        Brackwyn::VoidCallback callback;
        Brackwyn::VoidCallback failedCallback;
    };

    template <class Body>
    void Record(Transaction::TransactionType type, const Body& body) {
        Append(type, Brackwyn::Common::RecordJson::Write(body).value.value_or(""));
    }
    void Append(Transaction::TransactionType type, std::string body);
    FinishStageTransaction& CurrentStage();
    LootBoxTransaction& CurrentLootBox();
    void Restore();
    void FollowSignedInPlayer(const std::string& uid);
    void StartSend();
    void SendEnded(std::uint64_t send, const std::set<std::string>& carried, bool succeeded, int code);
    // Moves the carried transactions to the set-aside list.
    void SetAside(const std::set<std::string>& carried, std::string_view why);
    static void AddToSetAside(const std::vector<Transaction>& transactions);
    void NewOpening();

    static std::shared_ptr<TransactionManager>& Slot();

    std::string owner_;                   // the uid of the player whose queue this is; "" until known
    std::optional<Transaction> opening_;  // the loot box's envelope, kept until a reply applied it
    std::vector<Waiting> answering_;      // who asked for the running send
    std::vector<Waiting> waiting_;        // who asked for a send while one ran: the next one's
    bool sending_ = false;
    std::uint64_t sends_ = 0;  // counts sends, so that a late answer of a given-up send is ignored
    engine::Ref<Brackwyn::Networking::NetworkinMan> sendHost_;  // the scene host of the running send
};
BRACKWYN_RECORD(TransactionManager, Transactions, CurrentStageTransaction, CurrentLootBoxTransaction)

}  // namespace VXH
