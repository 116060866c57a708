/*
 * Decides one loot-box opening in two stages. The first unpacks the transaction and checks box,
 * payment and gifts against the game data alone, answering each failure with its own code. The
 * second, Open, runs inside the once-only decision on the caller's profile: it tests the timer and
 * the gems before charging or granting anything, and relies on the gifts having been checked in
 * the first stage.
 */
#include "backend/functions/OpenLootBox.h"

#include <algorithm>

#include "backend/JsonFields.h"
#include "backend/functions/FunctionReplies.h"
#include "backend/functions/ProfileRecord.h"
#include "platform/cloud/JsonText.h"

namespace backend::functions {
namespace {

// The wire numbers of the currency a price was paid in and of the opening's type.
enum class Currency { Gold = 0, Gems = 1, IAP = 2, RewardedAd = 3 };
constexpr std::int64_t kOpenLootBox = 4;

// A Paid box priced 50 passes only with 50 and Gems, a Reward box only with 0 and RewardedAd, and
// a Timed box with 0 in whatever currency is named. A type outside these three falls through to
// the refusal.
bool IsPaidAsBoxAsks(const LootBoxBaseData& box, std::int64_t price, std::int64_t currency) {
    switch (box.Type) {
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
std::optional<std::string> GiftsProblem(const LootBoxBaseData& box, const nlohmann::json& gifts,
                                        const GameData& gameData) {
    if (!gifts.is_array() || gifts.size() != static_cast<std::size_t>(box.NumberOfGifts)) {
        return "the box gives " + std::to_string(box.NumberOfGifts) + " gifts";
    }
    for (const nlohmann::json& gift : gifts) {
        const std::string id = gift.is_string() ? gift.get<std::string>() : std::string();
        // Being listed in the box is not enough: the id must also be a known item, because Open
        // dereferences the lookup without testing it. The same id may appear more than once.
        if (std::find(box.ItemIDs.begin(), box.ItemIDs.end(), id) == box.ItemIDs.end() ||
            gameData.Item(id) == nullptr) {
            return "the box cannot give " + platform::LossyJsonText(gift);
        }
    }
    return std::nullopt;
}

FunctionReply Open(nlohmann::json& profile, const LootBoxBaseData& box, const nlohmann::json& gifts,
                   std::int64_t price, std::int64_t currency, const GameData& gameData, std::int64_t now) {
    // This pointer is kept until the timer is written at the end, so nothing in between may add to
    // or remove from LootboxTimers.
    nlohmann::json* timer = FindById(List(profile, "LootboxTimers"), box.ID);
    // A box with no timer, or one without a readable time, counts as last claimed at 0.
    const std::int64_t lastClaim =
        timer != nullptr ? IntegerField(timer->value("LastClaimTime", nlohmann::json()), "value").value_or(0)
                         : 0;
    // Times are in milliseconds, like now. Claimed at 1000000 with a cooldown of 60000, the box is
    // refused up to 1059999 and opens at 1060000.
    if (lastClaim + box.CooldownTime > now) {
        return Reply(
            ReplyCode::LootBoxTimerNotReady,
            {{"error", "the box is ready again at " + std::to_string(lastClaim + box.CooldownTime)}});
    }
    // Only gems are taken from the profile; with the other currencies an accepted price is 0. The
    // balance is tested here although Charge tests it too, so that the client gets the loot-box
    // code instead of a thrown Refused.
    if (currency == static_cast<std::int64_t>(Currency::Gems)) {
        const std::int64_t gems = profile.value("Gems", std::int64_t{0});
        if (gems < price) {
            return Reply(ReplyCode::LootBoxInsufficientGems,
                         {{"error", std::to_string(gems) + " gems are below " + std::to_string(price)}});
        }
        Charge(profile, "Gems", price);
    }
    for (const nlohmann::json& gift : gifts) {
        const ItemEntry& item = *gameData.Item(gift.get<std::string>());
        // A resource comes in the box's ResourceAmount, other items as one piece. With an amount
        // of 100, a resource drawn twice adds 200.
        Grant(profile, item, item.Is(ItemType::Resource) ? box.ResourceAmount : 1);
    }
    // The time is written for every type of box, so a Paid box with a cooldown also has to wait.
    if (timer == nullptr) {
        List(profile, "LootboxTimers").push_back({{"ID", box.ID}, {"LastClaimTime", {{"value", now}}}});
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
        // Body is itself JSON held as text, hence the second parse. Neither parse throws; a body
        // that fails to parse is not an object and is refused below.
        const nlohmann::json body = nlohmann::json::parse(TextField(transaction, "Body"), nullptr, false);
        if (IntegerField(transaction, "Type") != kOpenLootBox ||
            TextField(transaction, "Version") != kGameSettingsVersion || !body.is_object()) {
            return Reply(ReplyCode::BadRequest, {{"error", "the transaction is not a loot-box opening"}});
        }
        const std::string boxId = TextField(body, "LootBoxID");
        const LootBoxBaseData* box = gameData.LootBox(boxId);
        if (box == nullptr) {
            return Reply(ReplyCode::LootBoxNotFound, {{"error", "no loot box " + boxId}});
        }
        // A missing price or currency becomes -1, which is no currency's number and not the 0 a
        // free box requires.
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
        // A transaction without an id is passed on as having none, not as one with an empty id
        // that others would share.
        return DecideOnceOnOwnProfile(
            call, call.uid, id.empty() ? std::nullopt : std::optional(id), [&](nlohmann::json& profile) {
                return Open(profile, *box, gifts, price, currency, gameData, call.nowMilliseconds);
            });
    });
}

}  // namespace backend::functions
