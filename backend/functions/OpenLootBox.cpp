#include "backend/functions/OpenLootBox.h"

#include <algorithm>

#include "backend/JsonFields.h"
#include "backend/functions/FunctionReplies.h"
#include "platform/cloud/JsonText.h"

namespace backend::functions {
namespace {

// The wire numbers of a box's kind, of the currency a price was paid in and of the opening's type.
enum class LootType { Paid = 0, Timed = 1, Reward = 2 };
enum class Currency { Gold = 0, Gems = 1, IAP = 2, RewardedAd = 3 };
constexpr std::int64_t kOpenLootBox = 4;

bool IsPaidAsBoxAsks(const LootBoxBase& box, std::int64_t price, std::int64_t currency) {
    switch (static_cast<LootType>(box.Type)) {
        case LootType::Paid:
            return price == box.Price && currency == static_cast<std::int64_t>(Currency::Gems);
        case LootType::Reward:
            return price == 0 && currency == static_cast<std::int64_t>(Currency::RewardedAd);
        case LootType::Timed:
            return price == 0;  // its timer is the price
    }
    return false;
}

// Why the gifts do not fit the box, or nothing when they do.
std::optional<std::string> GiftsProblem(const LootBoxBase& box, const nlohmann::json& gifts,
                                        const GameData& gameData) {
    if (!gifts.is_array() || gifts.size() != static_cast<std::size_t>(box.NumberOfGifts)) {
        return "the box gives " + std::to_string(box.NumberOfGifts) + " gifts";
    }
    for (const nlohmann::json& gift : gifts) {
        const std::string id = gift.is_string() ? gift.get<std::string>() : std::string();
        if (std::find(box.ItemIDs.begin(), box.ItemIDs.end(), id) == box.ItemIDs.end() ||
            gameData.Item(id) == nullptr) {
            return "the box cannot give " + platform::LossyJsonText(gift);
        }
    }
    return std::nullopt;
}

nlohmann::json& ListOf(nlohmann::json& profile, const char* name) {
    nlohmann::json& list = profile[name];
    if (!list.is_array()) {
        list = nlohmann::json::array();
    }
    return list;
}

nlohmann::json* EntryWith(nlohmann::json& list, const char* key, const nlohmann::json& value) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const nlohmann::json& entry) {
        return entry.is_object() && entry.contains(key) && entry[key] == value;
    });
    return found != list.end() ? &*found : nullptr;
}

// `amount` pieces of `id` at `level`, into its slot as the client's inventory adds them.
void Grant(nlohmann::json& profile, const std::string& id, std::int64_t amount, std::int64_t level) {
    nlohmann::json& inventory = ListOf(profile, "Inventory");
    nlohmann::json* slot = EntryWith(inventory, "ID", id);
    if (slot == nullptr) {
        inventory.push_back(
            {{"ID", id}, {"Amount", nlohmann::json::array({{{"Amount", amount}, {"Level", level}}})}});
        return;
    }
    nlohmann::json& amounts = ListOf(*slot, "Amount");
    if (nlohmann::json* atLevel = EntryWith(amounts, "Level", level)) {
        (*atLevel)["Amount"] = atLevel->value("Amount", std::int64_t{0}) + amount;
    } else {
        amounts.push_back({{"Amount", amount}, {"Level", level}});
    }
}

FunctionReply Open(nlohmann::json& profile, const LootBoxBase& box, const nlohmann::json& gifts,
                   std::int64_t price, std::int64_t currency, const GameData& gameData, std::int64_t now) {
    nlohmann::json& timers = ListOf(profile, "LootboxTimers");
    nlohmann::json* timer = EntryWith(timers, "ID", box.ID);
    const std::int64_t lastClaim =
        timer != nullptr ? IntegerField(timer->value("LastClaimTime", nlohmann::json()), "value").value_or(0)
                         : 0;
    if (lastClaim + box.CooldownTime > now) {
        return Reply(
            ReplyCode::LootBoxTimerNotReady,
            {{"error", "the box is ready again at " + std::to_string(lastClaim + box.CooldownTime)}});
    }
    if (currency == static_cast<std::int64_t>(Currency::Gems)) {
        const std::int64_t gems = profile.value("Gems", std::int64_t{0});
        if (gems < price) {
            return Reply(ReplyCode::LootBoxInsufficientGems,
                         {{"error", std::to_string(gems) + " gems are below " + std::to_string(price)}});
        }
        profile["Gems"] = gems - price;
    }
    for (const nlohmann::json& gift : gifts) {
        const ItemEntry& item = *gameData.Item(gift.get<std::string>());
        Grant(profile, item.ID, item.Is(ItemType::Resource) ? box.ResourceAmount : 1, item.Level);
    }
    if (timer == nullptr) {
        timers.push_back({{"ID", box.ID}, {"LastClaimTime", {{"value", now}}}});
    } else {
        (*timer)["LastClaimTime"] = {{"value", now}};
    }
    return Reply(ReplyCode::Success, {{"ReceivedItemIDs", gifts}});
}

}  // namespace

FunctionReply OpenLootBox(const FunctionCall& call) {
    return WithGameData(call, [&](const GameData& gameData) {
        const nlohmann::json transaction =
            nlohmann::json::parse(call.fields.Find("transaction").value_or(""), nullptr, false);
        const nlohmann::json body = nlohmann::json::parse(TextField(transaction, "Body"), nullptr, false);
        if (IntegerField(transaction, "Type") != kOpenLootBox ||
            TextField(transaction, "Version") != kGameSettingsVersion || !body.is_object()) {
            return Reply(ReplyCode::BadRequest, {{"error", "the transaction is not a loot-box opening"}});
        }
        const std::string boxId = TextField(body, "LootBoxID");
        const LootBoxBase* box = gameData.LootBox(boxId);
        if (box == nullptr) {
            return Reply(ReplyCode::LootBoxNotFound, {{"error", "no loot box " + boxId}});
        }
        const std::int64_t price = IntegerField(body, "PricePaid").value_or(-1);
        const std::int64_t currency = IntegerField(body, "CurrencyType").value_or(-1);
        if (!IsPaidAsBoxAsks(*box, price, currency)) {
            return Reply(ReplyCode::LootBoxPriceMismatch,
                         {{"error", "the box " + boxId + " is not paid so"}});
        }
        const nlohmann::json gifts = body.value("ReceivedItemIDs", nlohmann::json());
        if (std::optional<std::string> problem = GiftsProblem(*box, gifts, gameData)) {
            return Reply(ReplyCode::LootBoxInvalidItems, {{"error", *problem}});
        }
        const std::string id = TextField(transaction, "ID");
        return DecideOnceOnOwnProfile(
            call, call.uid, id.empty() ? std::nullopt : std::optional(id), [&](nlohmann::json& profile) {
                return Open(profile, *box, gifts, price, currency, gameData, call.nowMilliseconds);
            });
    });
}

}  // namespace backend::functions
