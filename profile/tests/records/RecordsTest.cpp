// The stored and sent records against the JSON the server and older builds share with them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/RecordJson.h"
#include "profile/records/CollectiveProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace VXH {
namespace {

using Brackwyn::Common::RecordJson;

// Writes a record and hands back its text. value() throws when writing failed, so a record that
// can't be written fails the test at once and is not compared as empty text.
template <class T>
std::string Json(const T& record) {
    return RecordJson::Write(record).value.value();
}

// Replaces the time and ID, which a new transaction otherwise takes from the clock and at random,
// so that the whole JSON can be compared as text. Version is left as the constructor sets it,
// "v5".
Transaction Fixed(Transaction::TransactionType type, std::string body) {
    Transaction transaction;
    transaction.Type = type;
    transaction.Body = std::move(body);
    transaction.Time = Brackwyn::JDateTime(1700000000000);
    transaction.ID = "0123456789abcdef0123456789abcdef";
    return transaction;
}

// The text is compared whole, so moving, renaming or adding a member of ProfileStats shows up
// here. Unset missions are written as null and empty lists as [], so no key is left out. Starting
// gear has level 1, while the two resource stacks of 5 have level 0.
TEST(ProfileRecordsTest, ANewPlayersStatsAreWrittenInDeclarationOrder) {
    ProfileStats stats;
    stats.InitStats();
    EXPECT_EQ(
        Json(stats),
        R"({"Gold":500,"Gems":0,"XP":0,"Stages":[{"ID":"Stage1","HighestWave":0,"Attempts":0,"Wins":0,)"
        R"("Losses":0,"Won":false}],"ActiveTutorialStage":0,"Missions":null,"ExtraLives":0,"Inventory":[)"
        R"({"ID":"Armor_Common_BasicArmor","Amount":[{"Amount":1,"Level":1}]},)"
        R"({"ID":"Damage_Common_FastMachineGun","Amount":[{"Amount":1,"Level":1}]},)"
        R"({"ID":"Resource_Common_Damage","Amount":[{"Amount":5,"Level":0}]},)"
        R"({"ID":"Resource_Common_Car","Amount":[{"Amount":5,"Level":0}]}],)"
        R"("OwnedCars":[{"ID":"LaraCar","Level":1}],"EquippedArmor":{"ID":"Armor_Common_BasicArmor","Level":1},)"
        R"("EquippedWeapon":{"ID":"Damage_Common_FastMachineGun","Level":1},"EquippedCar":{"ID":"LaraCar",)"
        R"("Level":1},"SelectedStageID":"Stage1","CurrentDeviceID":"","LootboxTimers":[],"ProfileFlags":[],)"
        R"("PurchaseAmount":0,"RemovedAds":false,"LastStageUpdateTime":{"value":0}})");
}

TEST(ProfileRecordsTest, EachBodyTravelsAsOneEscapedTextInTheEnvelope) {
    using Type = Transaction::TransactionType;
    using Currency = FinishStageTransaction::BoughtItem::Currency;
    // `body` is what the code writes and `expected` is the text spelled out by hand; the envelope
    // checks below use both.
    struct Case {
        Type type;
        std::string body;
        std::string expected;
    };
    // Enum values travel as numbers, so reordering an enum would change the meaning of stored and
    // sent data: ResourceType::Weapon is 2, Currency::Gems is 1 and ItemType::Car is 2.
    // HandleTutorialWeaponStage has nothing to say beyond its type, so its body is an empty text
    // and not an empty object.
    const Case cases[] = {
        {Type::BuyCar, Json(BuyCarTransaction{"LaraCar", 100}), R"({"CarID":"LaraCar","GoldCost":100})"},
        {Type::UpgradeCar, Json(UpgradeCarTransaction{"LaraCar", 50, 3, 2}),
         R"({"CarID":"LaraCar","GoldCost":50,"ResourceCost":3,"Level":2})"},
        {Type::UpgradeItem,
         Json(UpgradeItemTransaction{"Damage_Common_FastMachineGun", ResourceType::Weapon, 40, 2, 1}),
         R"({"ItemID":"Damage_Common_FastMachineGun","ResourceType":2,"GoldCost":40,"ResourceCost":2,"Level":1})"},
        {Type::DisassembleItem,
         Json(DisassembleItemTransaction{"Armor_Common_BasicArmor", ResourceType::Shield, 10, 4, 3}),
         R"({"ItemID":"Armor_Common_BasicArmor","ResourceType":1,"Gold":10,"Resources":4,"Level":3})"},
        {Type::OpenLootBox, Json(LootBoxTransaction{"Box_Rare", {"A", "B"}, 30, Currency::Gems}),
         R"({"LootBoxID":"Box_Rare","ReceivedItemIDs":["A","B"],"PricePaid":30,"CurrencyType":1})"},
        {Type::EquipItem, Json(EquipItemTransaction{"LaraCar", 2, ItemType::Car}),
         R"({"ID":"LaraCar","Level":2,"Type":2})"},
        {Type::HandleTutorialWeaponStage, "", ""},
        {Type::UnequipItem, Json(UnequipItemTransaction{ItemType::Damage}), R"({"Type":1})"},
        {Type::SetStage, Json(SetStageTransaction{"Stage2"}), R"({"ID":"Stage2"})"},
        {Type::UpdateMissionTracker, Json(UpdateMissionTrackerTransaction{"Collect_Gold", 3, 8}),
         R"({"ID":"Collect_Gold","OldValue":3,"NewValue":8})"},
        {Type::ClaimMissionReward, Json(ClaimMissionRewardTransaction{"Collect_Gold", 25}),
         R"({"ID":"Collect_Gold","Reward":25})"},
        {Type::SkipMission, Json(SkipMissionTransaction{"Defeat_Boss", 60}),
         R"({"ID":"Defeat_Boss","Price":60})"},
        {Type::ClaimMissionSetReward, Json(ClaimMissionSetRewardTransaction{1, 16}),
         R"({"SetIndex":1,"Reward":16})"},
        {Type::ResetMissionSets, Json(ResetMissionSetsTransaction{10}), R"({"Price":10})"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(static_cast<int>(entry.type));
        EXPECT_EQ(entry.body, entry.expected);
        // The body goes in as a string, not as a nested object. dump() adds the outer quotes and
        // escapes the inner ones, so {"ID":"Stage2"} appears in the envelope as
        // "{\"ID\":\"Stage2\"}", and an empty body as "".
        const std::string envelope = Json(Fixed(entry.type, entry.body));
        EXPECT_EQ(envelope, R"({"Type":)" + std::to_string(static_cast<int>(entry.type)) +
                                R"(,"Time":{"value":1700000000000},"Body":)" +
                                nlohmann::json(entry.expected).dump() +
                                R"(,"Version":"v5","ID":"0123456789abcdef0123456789abcdef"})");
        // Reading the envelope must undo the escaping exactly, giving back the text that was put
        // in.
        EXPECT_EQ(RecordJson::Read<Transaction>(envelope).value->Body, entry.expected);
    }
}

TEST(ProfileRecordsTest, ATransactionIsRecordedNowWithTheSettingsVersionAndAFreshId) {
    // Taken before the transactions are made, and the clock is read again afterwards, so the
    // recorded time is held between two readings instead of being compared with a single one that
    // may have moved on.
    const Brackwyn::JDateTime before = Brackwyn::JDateTime::NowTimestamp();
    const Transaction first;
    const Transaction second;
    EXPECT_GE(first.Time, before);
    EXPECT_LE(first.Time, Brackwyn::JDateTime::NowTimestamp());
    EXPECT_EQ(first.Version, "v5");
    // 32 lowercase hexadecimal digits with no dashes. Two transactions made one after the other
    // must still differ.
    EXPECT_EQ(first.ID.size(), 32u);
    EXPECT_EQ(first.ID.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first.ID, second.ID);
}

// A default result already has a wave of 1 and empty lists, but its stage is null until one is
// set. The numbers belong to each enum separately: Gems is 0 as a revive type, yet 1 as a currency
// in the loot box body above.
TEST(ProfileRecordsTest, ARunsResultStartsAtWaveOneWithEmptyListsAndCountsEachEnumValueAsANumber) {
    EXPECT_EQ(
        Json(FinishStageTransaction()),
        R"({"StageID":null,"LatestWave":1,"Gold":0,"Experience":0,"Hearts":0,"Enemies":[],"ItemIDs":[],)"
        R"("BoughtItems":[],"Revives":[],"Won":false,"ExtraLives":[]})");
    // The constructor takes no count; an enemy entry starts at 1.
    EXPECT_EQ(Json(FinishStageTransaction::Enemy("Enemy_Charger", EnemyCategory::MiniBoss)),
              R"({"ID":"Enemy_Charger","Type":1,"Count":1})");
    // Without a price argument the revive is written with a price of 0, while the extra life below
    // passes its own 5.
    EXPECT_EQ(Json(FinishStageTransaction::Revive(FinishStageTransaction::Revive::Type::Gems)),
              R"({"ReviveType":0,"Price":0})");
    EXPECT_EQ(
        Json(FinishStageTransaction::ExtraLifeGain(FinishStageTransaction::ExtraLifeGain::Type::WatchAd, 5)),
        R"({"ExtraLifeType":1,"Price":5})");
    EXPECT_EQ(Json(FinishStageTransaction::BoughtItem("Powerup_15", 1, 40,
                                                      FinishStageTransaction::BoughtItem::Currency::Gold, 0)),
              R"({"ID":"Powerup_15","Amount":1,"Price":40,"CurrencyType":0,"Discount":0})");
}

// The exact text shows that no other member of the manager reaches the JSON. A stage run or loot
// box in progress has a field of its own beside the list, null when there is none. The queue is a
// local object, so the shared instance is not touched.
TEST(ProfileRecordsTest, TheQueueCarriesItsThreeFieldsAndNothingElse) {
    TransactionManager queue;
    queue.Transactions.push_back(Fixed(Transaction::TransactionType::HandleTutorialWeaponStage, ""));
    EXPECT_EQ(Json(queue),
              R"({"Transactions":[{"Type":7,"Time":{"value":1700000000000},"Body":"","Version":"v5",)"
              R"("ID":"0123456789abcdef0123456789abcdef"}],"CurrentStageTransaction":null,)"
              R"("CurrentLootBoxTransaction":null})");
}

// Older or differently shaped data must still load: each case gives a JSON text and a check of the
// record read from it. Leniency covers missing keys, unknown keys and lists stored as objects with
// index keys, but not a value of the wrong type.
TEST(ProfileRecordsTest, StoredRecordsReadLeniently) {
    struct Case {
        const char* what;
        const char* json;
        std::function<void(const ProfileStats&)> check;
    };
    const Case cases[] = {
        {"missing keys keep the constructor's values", R"({"Gold":7})",
         [](const ProfileStats& stats) {
             // The defaults here are the constructor's, not those of InitStats: there is no Stage1
             // in the list and there are no missions. A missing Missions key leaves the field
             // empty, whereas {} in the last case makes a record with Round 1.
             EXPECT_EQ(stats.Gold, 7);
             EXPECT_TRUE(stats.Stages.empty());
             EXPECT_FALSE(stats.Missions.has_value());
         }},
        {"unknown keys are ignored", R"({"Gems":3,"FinishedCreatingAccount":true,"Later":{"a":1}})",
         [](const ProfileStats& stats) { EXPECT_EQ(stats.Gems, 3); }},
        {"a list kept by index with a gap reads in index order",
         R"({"ProfileFlags":{"0":"AssignedName","2":"EnteredPVP"}})",
         [](const ProfileStats& stats) {
             // Keys "0" and "2" give two entries, not three: the gap is closed and no empty entry
             // fills index 1.
             EXPECT_EQ(stats.ProfileFlags, (std::vector<std::string>{"AssignedName", "EnteredPVP"}));
         }},
        {"also deeper down and out of key order",
         R"({"Inventory":[{"ID":"X","Amount":{"10":{"Amount":2,"Level":10},"1":{"Amount":1,"Level":1}}}]})",
         [](const ProfileStats& stats) {
             // "10" is written before "1", yet the entry under 1 must come first. The size is
             // asserted because the lines below index both entries; a failed ASSERT leaves only
             // this lambda.
             ASSERT_EQ(stats.Inventory.at(0).Amount.size(), 2u);
             EXPECT_EQ(stats.Inventory[0].Amount[0].Level, 1);
             EXPECT_EQ(stats.Inventory[0].Amount[1].Level, 10);
         }},
        {"an empty object is still an empty record", R"({"Missions":{}})",
         [](const ProfileStats& stats) { EXPECT_EQ(stats.Missions->Round, 1); }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        const Brackwyn::Common::RecordResult<ProfileStats> stats = RecordJson::Read<ProfileStats>(entry.json);
        // Has to come before the dereference in the next line. A failure here ends the whole test,
        // so the remaining cases are not run.
        ASSERT_TRUE(stats) << stats.error;
        entry.check(*stats.value);
    }
    // The limit of the leniency: a word where a number belongs makes the whole read fail and does
    // not fall back to a default.
    EXPECT_FALSE(RecordJson::Read<ProfileStats>(R"({"Gold":"many"})"));
}

TEST(ProfileRecordsTest, StageAndTimerLookupsNeverFail) {
    ProfileStats stats;
    stats.InitStats();
    // A new player has only Stage1. IDs are compared with their case, so "stage1" doesn't match
    // either.
    EXPECT_FALSE(stats.IsStageUnlocked("Stage2"));
    EXPECT_FALSE(stats.IsStageUnlocked("stage1"));
    // A stage that isn't listed counts as wave 0. Setting a wave answers whether it changed
    // something: false for the unlisted Stage2, true for Stage1 going from 0 to 4, and false when
    // 4 is set again.
    EXPECT_EQ(stats.GetStageHighestWave("Stage2"), 0);
    EXPECT_FALSE(stats.SetStageHighestWave("Stage2", 4));
    EXPECT_TRUE(stats.SetStageHighestWave("Stage1", 4));
    EXPECT_FALSE(stats.SetStageHighestWave("Stage1", 4));
    EXPECT_EQ(stats.GetStageHighestWave("Stage1"), 4);
    // Stage1 is already there, so unlocking it adds nothing and only Stage2 makes the list grow,
    // from one to two.
    stats.UnlockStage("Stage1");
    stats.UnlockStage("Stage2");
    EXPECT_EQ(stats.Stages.size(), 2u);

    // A box that was never claimed gives the default time instead of an error.
    EXPECT_EQ(stats.GetLastClaimTimeForLootBoxWithID("Box_Daily"), Brackwyn::JDateTime());
    const Brackwyn::JDateTime before = Brackwyn::JDateTime::NowTimestamp();
    stats.AddLastClaimTimeForLootBoxWithID("Box_Daily");
    // The second claim must not add another timer; the list holds one entry per box.
    stats.AddLastClaimTimeForLootBoxWithID("Box_Daily");
    ASSERT_EQ(stats.LootboxTimers.size(), 1u);
    EXPECT_GE(stats.GetLastClaimTimeForLootBoxWithID("Box_Daily"), before);

    // Without a level the slot still gets one entry, at level 1, unlike the starting resource
    // stacks, which have level 0.
    EXPECT_EQ(InventorySlotData("Resource_Common_Car", std::nullopt).Amount.size(), 1u);
    EXPECT_EQ(InventorySlotData("Resource_Common_Car", std::nullopt).Amount[0].Level, 1);
}

}  // namespace
}  // namespace VXH
