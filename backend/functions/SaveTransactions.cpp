/*
 * Decides a batch of queued transactions inside a single ChangeProfile callback. They run in order
 * on one working copy of the profile, so a later transaction sees what an earlier one changed. A
 * known ID is answered from this batch or from the ledger; a new one goes through
 * ApplyTransaction, and its decision is returned in the same ProfileChange as the changed profile.
 * The settings version, the queue and the game data are checked before the callback, and the reply
 * is built after it from the lists it filled.
 */
#include "backend/functions/SaveTransactions.h"

#include <algorithm>
#include <map>

#include "backend/JsonFields.h"
#include "backend/functions/FunctionReplies.h"
#include "backend/functions/TransactionRules.h"
#include "engine/core/Log.h"

namespace backend::functions {
namespace {

// What the reply lists: bare IDs for applied transactions, whole refusal records for rejected
// ones. The presence of `Reason` alone tells them apart, so a decision replayed from the ledger is
// sorted like a new one.
struct Batch {
    nlohmann::json applied = nlohmann::json::array();
    nlohmann::json rejected = nlohmann::json::array();

    void Add(const std::string& id, const nlohmann::json& decision) {
        if (decision.contains("Reason")) {
            rejected.push_back(decision);
        } else {
            applied.push_back(id);
        }
    }
};

// The queue's transactions, or nothing when the field is not the queue's JSON.
std::optional<nlohmann::json> QueuedTransactions(const FunctionCall& call) {
    const std::optional<std::string> text = call.fields.Find("transactionManager");
    if (!text) {
        return std::nullopt;
    }
    // With exceptions turned off, text that does not parse gives a discarded value, which is not
    // an object and so fails the check below.
    nlohmann::json queue = nlohmann::json::parse(*text, nullptr, false);
    if (!queue.is_object() || !queue.contains("Transactions") || !queue["Transactions"].is_array()) {
        return std::nullopt;
    }
    return std::move(queue["Transactions"]);
}

// Applies `transaction` to `profile`, or answers the refusal to record.
nlohmann::json Decide(const nlohmann::json& transaction, nlohmann::json& profile,
                      const RuleContext& context) {
    const std::optional<std::int64_t> type = IntegerField(transaction, "Type");
    const auto refusal = [&](const std::string& reason) {
        return nlohmann::json{{"ID", TextField(transaction, "ID")},
                              {"Type", type ? nlohmann::json(*type) : nullptr},
                              {"Reason", reason}};
    };
    if (!type) {
        return refusal("the transaction has no type");
    }
    // Each queued entry carries its own version, so this is needed besides the check of the call's
    // version: one batch can hold entries made under different settings.
    if (TextField(transaction, "Version") != kGameSettingsVersion) {
        return refusal("the transaction was made under other game settings");
    }
    // An unparsable body becomes a discarded value instead of an exception, and ApplyTransaction
    // refuses it unless the type needs no body.
    const nlohmann::json body = nlohmann::json::parse(TextField(transaction, "Body"), nullptr, false);
    if (std::optional<std::string> reason = ApplyTransaction(*type, body, profile, context)) {
        return refusal(*reason);
    }
    // An empty object has no `Reason`, which is how an applied transaction is recorded.
    return nlohmann::json::object();
}

}  // namespace

FunctionReply SaveTransactions(const FunctionCall& call) {
    if (std::optional<FunctionReply> wrong = WrongSettingsVersion(call)) {
        return *wrong;
    }
    const std::optional<nlohmann::json> transactions = QueuedTransactions(call);
    if (!transactions) {
        return Reply(ReplyCode::TransactionManagerInvalid);
    }
    const std::optional<GameData> data = GameData::Read(call.database);
    if (!data) {
        return Reply(ReplyCode::GameDataUnavailable);
    }
    // Grants a profile gets once are kept in the ledger beside its transaction IDs.
    const std::string onceScope = call.uid + "/once";
    Batch batch;
    bool found = true;
    const DatabaseReply changed = call.database.ChangeProfile([&](const nlohmann::json& stored,
                                                                  DecisionLedger& ledger) {
        // Both captured results are set afresh, so a repeated run of the callback would not add to
        // the lists of an earlier one.
        batch = {};
        found = stored.is_object();
        if (!found) {
            return ProfileChange{};
        }
        // The working copy; `stored` stays as it was for the comparison at the end.
        ProfileChange change{std::optional<nlohmann::json>(std::in_place, stored), {}};
        std::map<std::string, nlohmann::json> decidedNow;  // an ID sent twice in one batch
        std::string deciding;
        const RuleContext context{
            *data, [&](const std::string& key) {
                // A claim made earlier in this batch is so far only in `change.decided`, so both
                // places are searched before the key counts as free.
                const bool taken = ledger.Find(onceScope, key).has_value() ||
                                   std::any_of(change.decided.begin(), change.decided.end(),
                                               [&](const ProfileChange::Decided& decided) {
                                                   return decided.scope == onceScope && decided.id == key;
                                               });
                if (!taken) {
                    change.decided.push_back({onceScope, key, {{"ID", deciding}}});
                }
                return !taken;
            }};
        for (const nlohmann::json& transaction : *transactions) {
            const std::string id = TextField(transaction, "ID");
            // This batch's decisions wait in `change`, not in the ledger, so a repeated ID is
            // looked up here first.
            if (const auto now = decidedNow.find(id); now != decidedNow.end()) {
                batch.Add(id, now->second);
                continue;
            }
            if (std::optional<nlohmann::json> first = id.empty() ? std::nullopt : ledger.Find(call.uid, id)) {
                batch.Add(id, *first);
                continue;
            }
            deciding = id;
            nlohmann::json decision = Decide(transaction, *change.profileStats, context);
            if (decision.contains("Reason")) {
                engine::Log::Warning("[SaveTransactions]: " + call.uid + " transaction " + id +
                                     " refused: " + decision["Reason"].get<std::string>());
            }
            batch.Add(id, decision);
            if (!id.empty()) {
                // The map takes its copy before the next line moves the decision away.
                decidedNow.emplace(id, decision);
                change.decided.push_back({call.uid, id, std::move(decision)});
            }
        }
        // A batch of refusals also leaves the profile equal; its new decisions are still returned
        // in `decided`.
        if (change.profileStats == stored) {
            change.profileStats.reset();  // replays only: listeners hear nothing
        }
        return change;
    });
    if (!found) {
        return Reply(ReplyCode::ProfileNotFound);
    }
    // Without this check the reply could list as applied transactions whose change was not stored.
    if (changed.outcome != DatabaseReply::Outcome::Done) {
        return Reply(ReplyCode::BadRequest, {{"error", changed.problem}});
    }
    return Reply(ReplyCode::Success, {{"applied", batch.applied}, {"rejected", batch.rejected}});
}

}  // namespace backend::functions
