/*
 * Records profile changes as typed transactions and turns them into server requests whose outcome
 * decides what stays queued. A recorded body goes through Append into Transactions and the device
 * store. SaveTransactions notes who is waiting, StartSend ships the queue, and SendEnded removes,
 * sets aside or keeps what was carried before it calls them back. A run or a loot box is built up
 * piece by piece in its own optional record and becomes a transaction when it is finished or
 * opened.
 */
#include "profile/transactions/TransactionManager.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "online/manager/FirebaseManager.h"
#include "platform/prefs/Preferences.h"
#include "profile/cloud/VXHCloudMethods.h"

namespace VXH {

namespace {

using Brackwyn::Common::RecordJson;
using ResponseCode = VXHCloudMethods::ResponseCode;

// Empty when nobody is signed in, which FollowSignedInPlayer takes as no change of player.
std::string SignedInUid() {
    const platform::UserPointer user = Brackwyn::OnlineManager::FirebaseManager::CurrentUser();
    return user ? user->UserId() : std::string();
}

std::string OtherPlayerKey(const std::string& uid) {
    return std::string(TransactionManager::kOtherPlayerPrefix) + uid;
}

}  // namespace

// Held by shared pointer so that pending requests can keep weak pointers and notice that Forget
// has dropped the manager.
std::shared_ptr<TransactionManager>& TransactionManager::Slot() {
    static std::shared_ptr<TransactionManager> instance;
    return instance;
}

// The player check runs on every call, so a sign-in takes effect at the next access. The returned
// reference lasts until Forget, but a later call can swap the queue behind it.
TransactionManager& TransactionManager::Instance() {
    std::shared_ptr<TransactionManager>& instance = Slot();
    if (!instance) {
        instance = std::make_shared<TransactionManager>();
        instance->Restore();
    }
    instance->FollowSignedInPlayer(SignedInUid());
    return *instance;
}

// Stores nothing first: run and loot box changes made since the last Store are dropped.
void TransactionManager::Forget() {
    Slot().reset();
}

void TransactionManager::Restore() {
    platform::Preferences& store = platform::Preferences::Device();
    owner_ = store.GetString(kOwnerKey);
    // The envelope is not part of the stored record and so has its own key. Reading it back lets
    // an opening retried after a restart go out under the same ID.
    if (store.HasKey(kOpeningKey)) {
        if (Brackwyn::Common::RecordResult<Transaction> opening =
                RecordJson::Read<Transaction>(store.GetString(kOpeningKey))) {
            opening_ = std::move(opening.value);
        }
    }
    if (!store.HasKey(kStoreKey)) {
        return;
    }
    const std::string text = store.GetString(kStoreKey);
    Brackwyn::Common::RecordResult<TransactionManager> stored = RecordJson::Read<TransactionManager>(text);
    if (!stored) {
        DebugLogger.LogError("Restore: the stored queue does not parse (" + stored.error +
                             "); it is kept under \"" + std::string(kUnreadableKey) +
                             "\" and the queue starts empty.");
        // The text is copied before its key is deleted, so an app closed between the two steps
        // leaves it in two places, not in none.
        store.SetString(kUnreadableKey, text);
        store.DeleteKey(kStoreKey);
        return;
    }
    CurrentStageTransaction = std::move(stored.value->CurrentStageTransaction);
    CurrentLootBoxTransaction = std::move(stored.value->CurrentLootBoxTransaction);
    std::vector<Transaction> unknown;
    for (Transaction& transaction : stored.value->Transactions) {
        if (!Transaction::IsKnown(transaction.Type)) {
            unknown.push_back(std::move(transaction));
            continue;
        }
        if (transaction.ID.empty()) {
            // Stored before transactions carried IDs: this one has never been applied.
            transaction.ID = Transaction().ID;
        }
        Transactions.push_back(std::move(transaction));
    }
    if (!unknown.empty()) {
        DebugLogger.LogError("Restore: " + std::to_string(unknown.size()) +
                             " stored transaction(s) of a type this game does not know are set aside.");
        // Must come before Store, which rewrites the queue without these transactions.
        AddToSetAside(unknown);
        Store();
    }
}

// With no owner yet, changes recorded before the first sign-in go to that player. With another
// owner, the queue, run and box are exchanged through the store: if "a" has two transactions when
// "b" signs in, both are written under "Transactions-a" and "Transactions-b" is loaded if it
// exists.
void TransactionManager::FollowSignedInPlayer(const std::string& uid) {
    if (uid.empty() || uid == owner_) {
        return;
    }
    platform::Preferences& store = platform::Preferences::Device();
    const bool switching = !owner_.empty();
    if (switching) {
        // The last player's changes wait, unsent, until that player is back.
        if (!Transactions.empty() || CurrentStageTransaction || CurrentLootBoxTransaction) {
            store.SetString(OtherPlayerKey(owner_), RecordJson::Write(*this).value.value_or(""));
        }
        // Cleared even when the new player has nothing kept, or they would inherit these changes.
        // A send under way has its own set of carried IDs, so its answer removes none of the
        // incoming transactions.
        Transactions.clear();
        CurrentStageTransaction.reset();
        CurrentLootBoxTransaction.reset();
        opening_.reset();
        store.DeleteKey(kOpeningKey);
        if (const std::string key = OtherPlayerKey(uid); store.HasKey(key)) {
            if (Brackwyn::Common::RecordResult<TransactionManager> kept =
                    RecordJson::Read<TransactionManager>(store.GetString(key))) {
                Transactions = std::move(kept.value->Transactions);
                CurrentStageTransaction = std::move(kept.value->CurrentStageTransaction);
                CurrentLootBoxTransaction = std::move(kept.value->CurrentLootBoxTransaction);
            } else {
                DebugLogger.LogError(
                    "the kept queue of the player who signed in does not parse; it stays under \"" + key +
                    "\".");
            }
            store.DeleteKey(key);
        }
    }
    owner_ = uid;
    store.SetString(kOwnerKey, owner_);
    // A first owner takes over the queue as it stands, so only a switch has to rewrite it.
    if (switching) {
        Store();
    }
}

// Writes the three fields named in the record, not opening_, owner_ or the callbacks. If the JSON
// cannot be made, the last stored queue stays in place.
void TransactionManager::Store() const {
    const Brackwyn::Common::RecordResult<std::string> json = RecordJson::Write(*this);
    if (!json) {
        DebugLogger.LogError("Store: the queue cannot be written: " + json.error);
        return;
    }
    platform::Preferences::Device().SetString(kStoreKey, *json.value);
}

// The new Transaction comes with its ID. It is stored at once but not sent; added during a send,
// it is not in the carried set and stays for the next one.
void TransactionManager::Append(Transaction::TransactionType type, std::string body) {
    Transaction transaction;
    transaction.Type = type;
    transaction.Body = std::move(body);
    Transactions.push_back(std::move(transaction));
    Store();
}

void TransactionManager::HandleTutorialWeaponStage() {
    Append(Transaction::TransactionType::HandleTutorialWeaponStage, "");
}

void TransactionManager::UpdateMissionTracker(const UpdateMissionTrackerTransaction& body) {
    if (body.OldValue != body.NewValue) {
        Record(Transaction::TransactionType::UpdateMissionTracker, body);
    }
}

FinishStageTransaction& TransactionManager::CurrentStage() {
    if (!CurrentStageTransaction) {
        CurrentStageTransaction.emplace();
    }
    return *CurrentStageTransaction;
}

// Replaces the record of an unfinished run, so its gains do not leak into the new one. Nothing is
// stored until the next Store.
void TransactionManager::StartStage(std::string stageID) {
    CurrentStageTransaction.emplace();
    CurrentStageTransaction->StageID = std::move(stageID);
}

void TransactionManager::StageKilledEnemy(const FinishStageTransaction::Enemy& enemy) {
    std::vector<FinishStageTransaction::Enemy>& enemies = CurrentStage().Enemies;
    const auto listed = std::find_if(enemies.begin(), enemies.end(), [&enemy](const auto& entry) {
        return entry.ID == enemy.ID && entry.Type == enemy.Type;
    });
    // Each further kill adds one to the first entry's Count: an entry that began at 1 stands at 3
    // after two more kills.
    if (listed != enemies.end()) {
        ++listed->Count;
    } else {
        enemies.push_back(enemy);
    }
}

void TransactionManager::FinishStage(bool isWin, Brackwyn::VoidCallback callback) {
    if (!CurrentStageTransaction) {
        if (callback) {
            callback();
        }
        return;
    }
    CurrentStageTransaction->Won = isWin;
    Transaction transaction;
    transaction.Type = Transaction::TransactionType::FinishStage;
    transaction.Body = RecordJson::Write(*CurrentStageTransaction).value.value_or("");
    // The result now lives in the transaction. Left here, the run could be finished a second time
    // under another ID.
    CurrentStageTransaction.reset();
    Transactions.push_back(std::move(transaction));
    // With no failure callback, `callback` runs only once a send carrying the result succeeds.
    SaveTransactions(std::move(callback), nullptr);
}

// The setters all pass through here, so changing a box after a failed opening drops the old
// envelope, and the next OpenLootBox takes a new snapshot under a new ID.
LootBoxTransaction& TransactionManager::CurrentLootBox() {
    if (!CurrentLootBoxTransaction) {
        CurrentLootBoxTransaction.emplace();
    }
    NewOpening();
    return *CurrentLootBoxTransaction;
}

// Memory and device store are cleared together, or a restart would bring the old envelope back.
void TransactionManager::NewOpening() {
    if (opening_) {
        opening_.reset();
        platform::Preferences::Device().DeleteKey(kOpeningKey);
    }
}

void TransactionManager::LootBoxSetID(std::string id) {
    CurrentLootBox().LootBoxID = std::move(id);
}

void TransactionManager::LootBoxSetItems(std::vector<std::string> itemIDs) {
    CurrentLootBox().ReceivedItemIDs = std::move(itemIDs);
}

void TransactionManager::LootBoxSetPriceAndCurrency(std::int32_t pricePaid,
                                                    FinishStageTransaction::BoughtItem::Currency currency) {
    LootBoxTransaction& box = CurrentLootBox();
    box.PricePaid = pricePaid;
    box.CurrencyType = currency;
}

void TransactionManager::OpenLootBox(Brackwyn::VoidCallback callback, Brackwyn::VoidCallback failedCallback) {
    if (!CurrentLootBoxTransaction) {
        if (failedCallback) {
            failedCallback();
        }
        return;
    }
    // A retry skips this block and resends the same ID and Body, so a request whose reply was lost
    // is recognisable as the same opening.
    if (!opening_) {
        opening_.emplace();
        opening_->Type = Transaction::TransactionType::OpenLootBox;
        opening_->Body = RecordJson::Write(*CurrentLootBoxTransaction).value.value_or("");
        platform::Preferences::Device().SetString(kOpeningKey,
                                                  RecordJson::Write(*opening_).value.value_or(""));
        Store();
    }
    std::weak_ptr<TransactionManager> self = Slot();
    auto open = [self, callback, failedCallback] {
        const std::shared_ptr<TransactionManager> manager = self.lock();
        // Sending the queue first leaves time for Forget, a player switch or a box setter to drop
        // the envelope; then there is nothing to open.
        if (!manager || !manager->opening_) {
            if (failedCallback) {
                failedCallback();
            }
            return;
        }
        const std::string id = manager->opening_->ID;
        VXHCloudMethods::OpenLootBox(
            *manager->opening_,
            [self, id, callback] {
                if (callback) {
                    callback();
                }
                const std::shared_ptr<TransactionManager> opened = self.lock();
                // `callback` has already run and may have begun another box. Its setters emptied
                // opening_, or a new opening has another ID, so the check keeps the new box from
                // being cleared.
                if (opened && opened->opening_ && opened->opening_->ID == id) {
                    opened->CurrentLootBoxTransaction.reset();
                    opened->NewOpening();
                    opened->Store();
                }
            },
            failedCallback);
    };
    // Earlier changes go first, so the server has them when it opens the box. If that send fails,
    // the box is not requested and its envelope waits for a retry.
    if (!Transactions.empty()) {
        SaveTransactions(open, failedCallback);
    } else {
        open();
    }
}

// The caller is listed first because StartSend takes its callers from waiting_. During a send it
// waits for the next one, as the running request may lack its latest changes.
void TransactionManager::SaveTransactions(Brackwyn::VoidCallback callback,
                                          Brackwyn::VoidCallback failedCallback) {
    waiting_.push_back({std::move(callback), std::move(failedCallback)});
    if (!IsSending()) {
        StartSend();
    }
}

bool TransactionManager::IsSending() const {
    // A request ends without an answer when its scene's host goes with the scene.
    return sending_ && sendHost_;
}

void TransactionManager::StartSend() {
    sending_ = true;
    answering_ = std::move(waiting_);
    waiting_.clear();
    // If send 1 dies with its scene and send 2 follows, sends_ is 2 and a late answer to 1 no
    // longer matches.
    const std::uint64_t send = ++sends_;
    std::set<std::string> carried;
    for (const Transaction& transaction : Transactions) {
        carried.insert(transaction.ID);
    }
    Store();
    sendHost_ = &Brackwyn::Networking::NetworkinMan::Instance();
    std::weak_ptr<TransactionManager> self = Slot();
    VXHCloudMethods::SaveTransactions(
        *this,
        [self, send, carried] {
            // The locked pointer keeps the manager alive through SendEnded even if a callback
            // calls Forget.
            if (const std::shared_ptr<TransactionManager> manager = self.lock()) {
                manager->SendEnded(send, carried, true, static_cast<int>(ResponseCode::Success));
            }
        },
        [self, send, carried](int code) {
            if (const std::shared_ptr<TransactionManager> manager = self.lock()) {
                manager->SendEnded(send, carried, false, code);
            }
        });
}

// Settles one send. After a failure with a code not singled out below, the transactions stay
// queued with their IDs until someone asks for another send.
void TransactionManager::SendEnded(std::uint64_t send, const std::set<std::string>& carried, bool succeeded,
                                   int code) {
    if (send != sends_) {
        return;  // given up for dead when its scene went; a newer send carries its transactions
    }
    sending_ = false;
    sendHost_ = nullptr;
    // The state is reset and the callers are moved out before they are called, because a callback
    // may call SaveTransactions, which starts a send at once and refills answering_.
    std::vector<Waiting> answered = std::move(answering_);
    answering_.clear();
    if (succeeded) {
        std::erase_if(Transactions, [&carried](const Transaction& transaction) {
            return carried.contains(transaction.ID);
        });
    } else if (code == static_cast<int>(ResponseCode::TransactionInvalid) ||
               code == static_cast<int>(ResponseCode::TransactionManagerInvalid)) {
        SetAside(carried, "reply " + std::to_string(code));
    }
    Store();
    for (const Waiting& waiting : answered) {
        const Brackwyn::VoidCallback& next = succeeded ? waiting.callback : waiting.failedCallback;
        if (next) {
            next();
        }
    }
    // A send started by a callback has already taken everyone in waiting_; the check keeps a
    // second one from starting beside it.
    if (!waiting_.empty() && !IsSending()) {
        StartSend();
    }
}

// The whole carried batch goes, in queue order; transactions recorded during the send stay.
void TransactionManager::SetAside(const std::set<std::string>& carried, std::string_view why) {
    std::vector<Transaction> refused;
    std::erase_if(Transactions, [&](Transaction& transaction) {
        if (!carried.contains(transaction.ID)) {
            return false;
        }
        refused.push_back(std::move(transaction));
        return true;
    });
    DebugLogger.LogError("SaveTransactions: the server refused the queue (" + std::string(why) +
                         "), which no resend cures: " + std::to_string(refused.size()) +
                         " transaction(s) are set aside under \"" + std::string(kSetAsideKey) + "\".");
    AddToSetAside(refused);
}

void TransactionManager::AddToSetAside(const std::vector<Transaction>& transactions) {
    platform::Preferences& store = platform::Preferences::Device();
    nlohmann::ordered_json kept =
        nlohmann::ordered_json::parse(store.GetString(kSetAsideKey, "[]"), nullptr, false);
    // Text that does not parse, or is not an array, becomes the first entry as a string instead of
    // being overwritten: abc turns into ["abc"] before the new entries follow.
    if (!kept.is_array()) {
        kept = nlohmann::ordered_json::array({store.GetString(kSetAsideKey)});
    }
    for (const Transaction& transaction : transactions) {
        kept.push_back(transaction);
    }
    store.SetString(kSetAsideKey, kept.dump());
}

// The run, the loot box and its envelope are left alone.
void TransactionManager::Clear() {
    Transactions.clear();
    Store();
}

}  // namespace VXH
