// "SaveTransactions" on a real server: each queued change decided in order against the stored
// profile, refusals named and the batch going on, and every ID decided once.

#include "backend/tests/functions/TransactionsFixture.h"

namespace backend {
namespace {

using functions::TransactionType;

// The values are chosen so that neighbouring cases fall on either side of a rule. The laser is
// held twice at level 3, zero times at level 4 and once at level 5, so an entry alone does not
// prove ownership. Stage3 is absent and therefore locked. Collect_Gold stands at 3 of 10,
// Finish_Stage is complete but unclaimed, and Disassemble is complete and already claimed. The one
// mission set gives a reward of 15 and a skip price of 20, which the multiplier of 2 raises to 40.
const nlohmann::json kProfile = {
    {"Gold", 100},
    {"Stages", {{{"ID", "Stage1"}, {"HighestWave", 3}}, {{"ID", "Stage2"}, {"HighestWave", 0}}}},
    {"SelectedStageID", "Stage1"},
    {"Inventory",
     {{{"ID", "Armor_Common_BasicArmor"}, {"Amount", {{{"Amount", 1}, {"Level", 1}}}}},
      {{"ID", "Weapon_Rare_Laser"},
       {"Amount",
        {{{"Amount", 2}, {"Level", 3}}, {{"Amount", 0}, {"Level", 4}}, {{"Amount", 1}, {"Level", 5}}}}}}},
    {"OwnedCars", {{{"ID", "Car_Buggy"}, {"Level", 2}}}},
    {"EquippedArmor", {{"ID", "Armor_Common_BasicArmor"}, {"Level", 1}}},
    {"EquippedWeapon", {{"ID", "Weapon_Rare_Laser"}, {"Level", 3}}},
    {"EquippedCar", {{"ID", "Car_Buggy"}, {"Level", 2}}},
    {"Missions",
     {{"StartTime", {{"value", 0}}},
      {"ActiveSetIndex", 0},
      {"Round", 1},
      {"ActiveMissions",
       {{{"ID", "Collect_Gold"}, {"IsSkipped", false}, {"Claimed", false}, {"Tracker", 3}, {"Target", 10}},
        {{"ID", "Finish_Stage"}, {"IsSkipped", false}, {"Claimed", false}, {"Tracker", 1}, {"Target", 1}},
        {{"ID", "Disassemble"}, {"IsSkipped", false}, {"Claimed", true}, {"Tracker", 2}, {"Target", 1}}}},
      {"CurrentSets", {{{"SkipAmount", 20}, {"MissionReward", 15}}}},
      {"ClaimedSetReward", false},
      {"SkipMultiplier", 2}}},
};

using SaveTransactionsTest = TransactionsFixture;

// A case gives a label, the transaction type, its body, the reason of a refusal and, for an
// accepted change, the exact edits expected in the stored profile. An accepted change may have no
// edits: equipping what is already equipped, equipping type 3, or unequipping the weapon, which
// stays in place. Equipping the laser at level 5 edits the level alone, because the ID is the same
// as before.
TEST_F(SaveTransactionsTest, EachTypeAppliesTheClientsChangeOrRefusesWithItsReason) {
    // Amounts sent by the client are checked against the profile and not taken over. Claiming
    // Finish_Stage must name 15 and brings Gold from 100 to 115; naming 500 is refused. Skipping
    // Collect_Gold must name 20 x 2 = 40, which leaves 60 Gold and raises the multiplier to 3. A
    // tracker change must start from the stored value and may not go down, but it is still
    // accepted on a mission already claimed, as Disassemble shows by going from 2 to 3.
    ExpectCases(
        kProfile,
        {
            {"equip owned armour",
             TransactionType::EquipItem,
             {{"ID", "Armor_Common_BasicArmor"}, {"Level", 1}, {"Type", 0}},
             "",
             nlohmann::json::array()},
            {"equip weapon at its level",
             TransactionType::EquipItem,
             {{"ID", "Weapon_Rare_Laser"}, {"Level", 5}, {"Type", 1}},
             "",
             nlohmann::json::array({Replace("/EquippedWeapon/Level", 5)})},
            {"equip owned car",
             TransactionType::EquipItem,
             {{"ID", "Car_Buggy"}, {"Level", 2}, {"Type", 2}},
             "",
             nlohmann::json::array()},
            {"equip a card changes no record",
             TransactionType::EquipItem,
             {{"ID", "Weapon_Rare_Laser"}, {"Level", 3}, {"Type", 3}},
             "",
             nlohmann::json::array()},
            {"equip weapon at a level held zero times",
             TransactionType::EquipItem,
             {{"ID", "Weapon_Rare_Laser"}, {"Level", 4}, {"Type", 1}},
             "Weapon_Rare_Laser is not owned at level 4"},
            {"equip car at another level",
             TransactionType::EquipItem,
             {{"ID", "Car_Buggy"}, {"Level", 3}, {"Type", 2}},
             "Car_Buggy is not owned at level 3"},
            {"equip an item not held",
             TransactionType::EquipItem,
             {{"ID", "Armor_Rare_Plate"}, {"Level", 1}, {"Type", 0}},
             "Armor_Rare_Plate is not owned at level 1"},
            {"equip a heart",
             TransactionType::EquipItem,
             {{"ID", "Heart"}, {"Level", 1}, {"Type", 4}},
             "items of type 4 are not equipped"},
            {"equip without a level",
             TransactionType::EquipItem,
             {{"ID", "Car_Buggy"}, {"Type", 2}},
             "the body has no Level"},
            {"unequip armour",
             TransactionType::UnequipItem,
             {{"Type", 0}},
             "",
             nlohmann::json::array({Replace("/EquippedArmor", {{"ID", ""}, {"Level", 0}})})},
            {"unequip weapon keeps it",
             TransactionType::UnequipItem,
             {{"Type", 1}},
             "",
             nlohmann::json::array()},
            {"unequip car", TransactionType::UnequipItem, {{"Type", 2}}, "a car cannot be unequipped"},
            {"select unlocked stage",
             TransactionType::SetStage,
             {{"ID", "Stage2"}},
             "",
             nlohmann::json::array({Replace("/SelectedStageID", "Stage2")})},
            {"select locked stage",
             TransactionType::SetStage,
             {{"ID", "Stage3"}},
             "the stage Stage3 is locked"},
            {"select with a number", TransactionType::SetStage, {{"ID", 2}}, "ID is not a text"},
            {"tracker moves up",
             TransactionType::UpdateMissionTracker,
             {{"ID", "Collect_Gold"}, {"OldValue", 3}, {"NewValue", 8}},
             "",
             nlohmann::json::array({Replace("/Missions/ActiveMissions/0/Tracker", 8)})},
            {"tracker on a claimed mission",
             TransactionType::UpdateMissionTracker,
             {{"ID", "Disassemble"}, {"OldValue", 2}, {"NewValue", 3}},
             "",
             nlohmann::json::array({Replace("/Missions/ActiveMissions/2/Tracker", 3)})},
            {"tracker from another value",
             TransactionType::UpdateMissionTracker,
             {{"ID", "Collect_Gold"}, {"OldValue", 2}, {"NewValue", 8}},
             "the tracker of Collect_Gold is not at 2"},
            {"tracker down",
             TransactionType::UpdateMissionTracker,
             {{"ID", "Collect_Gold"}, {"OldValue", 3}, {"NewValue", 2}},
             "the tracker of Collect_Gold cannot go down"},
            {"tracker of an inactive mission",
             TransactionType::UpdateMissionTracker,
             {{"ID", "Level_Up"}, {"OldValue", 0}, {"NewValue", 1}},
             "the mission Level_Up is not active"},
            {"claim a complete mission",
             TransactionType::ClaimMissionReward,
             {{"ID", "Finish_Stage"}, {"Reward", 15}},
             "",
             nlohmann::json::array(
                 {Replace("/Missions/ActiveMissions/1/Claimed", true), Replace("/Gold", 115)})},
            {"claim another reward",
             TransactionType::ClaimMissionReward,
             {{"ID", "Finish_Stage"}, {"Reward", 500}},
             "the reward of Finish_Stage is 15, not 500"},
            {"claim an incomplete mission",
             TransactionType::ClaimMissionReward,
             {{"ID", "Collect_Gold"}, {"Reward", 15}},
             "the mission Collect_Gold has no reward due"},
            {"claim twice",
             TransactionType::ClaimMissionReward,
             {{"ID", "Disassemble"}, {"Reward", 15}},
             "the mission Disassemble has no reward due"},
            {"skip for the multiplied price",
             TransactionType::SkipMission,
             {{"ID", "Collect_Gold"}, {"Price", 40}},
             "",
             nlohmann::json::array({Replace("/Gold", 60),
                                    Replace("/Missions/ActiveMissions/0/IsSkipped", true),
                                    Replace("/Missions/SkipMultiplier", 3)})},
            {"skip for the base price",
             TransactionType::SkipMission,
             {{"ID", "Collect_Gold"}, {"Price", 20}},
             "skipping Collect_Gold costs 40, not 20"},
            {"skip a complete mission",
             TransactionType::SkipMission,
             {{"ID", "Finish_Stage"}, {"Price", 40}},
             "the mission Finish_Stage is already finished"},
            {"queued loot box", TransactionType::OpenLootBox, nlohmann::json::object(),
             "a loot box is opened by its own function, not queued"},
            {"unknown type", static_cast<TransactionType>(15), nlohmann::json::object(),
             "the transaction type 15 is not known"},
            {"body not a record", TransactionType::SetStage, "Stage2", "the body is not a record"},
        });
}

// The test sends three batches under partly repeated IDs and changes the profile between them, so
// that a decision taken afresh would differ from the remembered one.
TEST_F(SaveTransactionsTest, EveryIdIsDecidedOnceAndAReplayGetsTheFirstDecision) {
    Store(kProfile);
    // The refused change stands between two that apply, which shows that a refusal does not end
    // the batch and that the changes before and after it are kept.
    const nlohmann::json toStage2 = Queued("a", TransactionType::SetStage, {{"ID", "Stage2"}});
    const nlohmann::json toStage3 = Queued("b", TransactionType::SetStage, {{"ID", "Stage3"}});
    const nlohmann::json unequip = Queued("c", TransactionType::UnequipItem, {{"Type", 0}});
    const nlohmann::json first = Save({toStage2, toStage3, unequip}).body;
    // Applied changes are reported by ID alone, in the order sent. A refused one also carries its
    // type number and the reason, here 9 for SetStage.
    const nlohmann::json expectedFirst = {
        {"applied", {"a", "c"}},
        {"rejected", {{{"ID", "b"}, {"Type", 9}, {"Reason", "the stage Stage3 is locked"}}}}};
    EXPECT_EQ(first, expectedFirst);
    nlohmann::json expected = kProfile;
    // A merge patch touches only the keys it names, so the other parts of the profile are still
    // compared with their original values.
    expected.merge_patch({{"SelectedStageID", "Stage2"}, {"EquippedArmor", {{"ID", ""}, {"Level", 0}}}});
    EXPECT_EQ(Stored(), expected);

    // The same batch again, after the player moved on elsewhere: nothing is applied twice.
    nlohmann::json moved = expected;
    // Both edits make a second decision visible: applying "a" again would select Stage2, and "b"
    // would now be accepted because Stage3 is unlocked.
    moved["SelectedStageID"] = "Stage1";
    moved["Stages"].push_back({{"ID", "Stage3"}, {"HighestWave", 0}});
    Store(moved);
    // The refusal of "b" comes back with its old reason although it no longer holds, since the
    // answer belongs to the ID and not to the present profile.
    EXPECT_EQ(Save({toStage2, toStage3, unequip}).body, expectedFirst);
    EXPECT_EQ(Stored(), moved);

    // Decided and new IDs mixed, and a new ID twice in one batch: only the new one, once.
    const nlohmann::json toStage3Anew = Queued("d", TransactionType::SetStage, {{"ID", "Stage3"}});
    // The queue is b, d, a, d. Each entry gets an answer in its own place, so "d" is listed twice
    // as applied although the second is a repeat within the same batch.
    EXPECT_EQ(Save({toStage3, toStage3Anew, toStage2, toStage3Anew}).body,
              (nlohmann::json{{"applied", {"d", "a", "d"}}, {"rejected", expectedFirst["rejected"]}}));
    // Stage3 is the one new effect of the batch. The replay of "a", which comes after the first
    // "d", must not bring Stage2 back.
    moved["SelectedStageID"] = "Stage3";
    EXPECT_EQ(Stored(), moved);
}

// The form fields are written out by hand because Save takes a list of changes and so cannot leave
// the queue out or send a broken one. Queue faults give 211 under the right settings, and settings
// faults give 400 with a well-formed, empty queue, so each case has a single cause.
TEST_F(SaveTransactionsTest, RequestsWithoutAUsableQueueOrSettingsAreRefused) {
    Store(kProfile);
    const struct {
        const char* name;
        std::string fields;
        int status;
    } cases[] = {
        {"no queue", "&gameSettingsVersion=v5", 211},
        {"queue not JSON", "&gameSettingsVersion=v5&transactionManager=%7Bnot", 211},
        {"queue without its list", "&gameSettingsVersion=v5&transactionManager=%7B%7D", 211},
        {"other settings", "&gameSettingsVersion=v4&transactionManager=%7B%22Transactions%22%3A%5B%5D%7D",
         400},
        {"no settings", "&transactionManager=%7B%22Transactions%22%3A%5B%5D%7D", 400},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(SendForm(testCase.fields).status, testCase.status);
    }
    // Checked once after the loop, since no case is meant to write and a change by one of them
    // would remain visible.
    EXPECT_EQ(Stored(), kProfile);

    // Seeding null at the path of the profile removes it, leaving a known player with nothing to
    // apply a change to.
    backend_->Seed("Users/" + uid_ + "/ProfileStats", nullptr);
    EXPECT_EQ(Save({Queued("a", TransactionType::SetStage, {{"ID", "Stage2"}})}).status, 410);
    // Nothing was decided without a profile: the same ID applies once there is one.
    Store(kProfile);
    // The status alone would not show that the change was applied, so the list of applied IDs is
    // read. The braces build a JSON array with one element, not the plain text "a".
    EXPECT_EQ(Save({Queued("a", TransactionType::SetStage, {{"ID", "Stage2"}})}).body["applied"],
              nlohmann::json{"a"});
}

// The server is started again without its ServerTables setting. The change itself is one that
// other tests see applied, so the 500 comes from the missing tables and not from the request, and
// the profile must stay as stored.
TEST_F(SaveTransactionsTest, WithoutItsGameDataTheServerDecidesNothing) {
    Stop();
    // The callback edits the settings the server is about to start with, so the running one has to
    // be stopped first.
    StartWith([](nlohmann::json& settings) { settings.erase("ServerTables"); });
    Store(kProfile);
    const Reply reply = Save({Queued("a", TransactionType::SetStage, {{"ID", "Stage2"}})});
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(Stored(), kProfile);
}

}  // namespace
}  // namespace backend
