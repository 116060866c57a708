// A session of garage, run and mission actions, flushed in batches as the menus flush the queue:
// the device changes its own copy of the profile as each screen does and queues the same change;
// at the end the stored profile is the device's copy, and a batch sent again changes nothing.

#include <functional>

#include "backend/tests/functions/TransactionsFixture.h"

namespace backend {
namespace {

using functions::TransactionType;
using ScriptedSessionTest = TransactionsFixture;

// One step of the session in two forms: type and body are what the server is sent, local is what
// the device does to its own copy. The test holds only if both describe the same change, so an
// edit to one side needs the matching edit to the other.
struct Action {
    TransactionType type;
    nlohmann::json body;
    std::function<void(nlohmann::json& device)> local;  // the screen's own change
};

// The reference points into the device's profile and goes stale once ActiveMissions is replaced,
// so it is fetched anew for each use.
nlohmann::json& Mission(nlohmann::json& device, std::size_t index) {
    return device["Missions"]["ActiveMissions"][index];
}

// The field must already hold a number: a missing one would be created as null, and reading that
// as an int throws. A negative amount is a cost.
void Add(nlohmann::json& device, const char* field, int amount) {
    device[field] = device[field].get<int>() + amount;
}

// The resource slots of the player profile: 2 scrap, 3 bolts, 4 circuits.
void AddResource(nlohmann::json& device, std::size_t slot, int amount) {
    // A resource is kept as a single entry at index 0 of its slot's list, and the inner Amount is
    // the number of pieces.
    nlohmann::json& pieces = device["Inventory"][slot]["Amount"][0]["Amount"];
    pieces = pieces.get<int>() + amount;
}

// The old value must equal the stored tracker when the change is decided, so successive calls for
// one mission have to join up, as 0 to 1 and then 1 to 2.
nlohmann::json Tracker(const char* id, int from, int to) {
    return {{"ID", id}, {"OldValue", from}, {"NewValue", to}};
}

TEST_F(ScriptedSessionTest, TheStoredProfileEndsAsTheDevicesCopy) {
    nlohmann::json device = PlayerProfile();
    // The first set half played: the car and weapon missions still to do.
    Mission(device, 2) = {
        {"ID", "Upgrade_Car"}, {"IsSkipped", false}, {"Claimed", false}, {"Tracker", 0}, {"Target", 2}};
    Mission(device, 3) = {
        {"ID", "Level_Weapon"}, {"IsSkipped", false}, {"Claimed", false}, {"Tracker", 0}, {"Target", 2}};
    // Stored after the two missions are reset, so that server and device start from the same
    // profile.
    Store(device);

    // This and the helpers after it return the change to be run later. They capture by value
    // because their own parameters are gone by the time the batch is played.
    const auto trackUp = [](std::size_t mission) {
        return [mission](nlohmann::json& d) { Add(Mission(d, mission), "Tracker", 1); };
    };
    // The gun moves one level up: its entry at the equipped level goes, and one piece is added at
    // the next level, either to an entry already there or as a new one. Dropping the entry whole
    // presumes that it holds a single gun.
    const auto upgradeGun = [](int gold, int bolts) {
        return [gold, bolts](nlohmann::json& d) {
            Add(d, "Gold", -gold);
            // Slot 3 is a position in the inventory, not the ResourceType of 2 that the
            // transaction body names for the same bolts.
            AddResource(d, 3, -bolts);
            const int level = d["EquippedWeapon"]["Level"];
            nlohmann::json& amounts = d["Inventory"][0]["Amount"];
            for (auto entry = amounts.begin(); entry != amounts.end(); ++entry) {
                if ((*entry)["Level"] == level) {
                    amounts.erase(entry);
                    // Erasing invalidates the loop's iterator, so the loop has to end here.
                    break;
                }
            }
            bool merged = false;
            for (nlohmann::json& entry : amounts) {
                if (entry["Level"] == level + 1) {
                    Add(entry, "Amount", 1);
                    merged = true;
                }
            }
            // Appending waits until the search is over, as growing the array inside the loop would
            // invalidate its iterators.
            if (!merged) {
                amounts.push_back({{"Amount", 1}, {"Level", level + 1}});
            }
            d["EquippedWeapon"]["Level"] = level + 1;
        };
    };
    const auto claim = [](std::size_t mission, int gold) {
        return [mission, gold](nlohmann::json& d) {
            Mission(d, mission)["Claimed"] = true;
            Add(d, "Gold", gold);
        };
    };
    const auto upgradeCar = [](int gold, int scrap) {
        return [gold, scrap](nlohmann::json& d) {
            Add(d, "Gold", -gold);
            AddResource(d, 2, -scrap);
            // The level of the car in use is stored twice, with the owned car and with the
            // equipped one, and both must rise together.
            Add(d["OwnedCars"][0], "Level", 1);
            Add(d["EquippedCar"], "Level", 1);
        };
    };
    const nlohmann::json lostRun = {{"StageID", "Stage1"},
                                    {"LatestWave", 1},
                                    {"Gold", 20},
                                    {"Experience", 120},
                                    {"Hearts", 1},
                                    {"Enemies", {{{"ID", "SedanNormalEnemy"}, {"Type", 0}, {"Count", 4}}}},
                                    {"ItemIDs", {"Resource_Common_Car"}},
                                    {"BoughtItems", nlohmann::json::array()},
                                    {"Revives", nlohmann::json::array()},
                                    {"Won", false},
                                    {"ExtraLives", nlohmann::json::array()}};
    nlohmann::json wonRun = lostRun;
    // A merge patch replaces arrays whole. The won run therefore has no items and exactly the two
    // enemy groups listed, while StageID and the empty lists are kept from the lost run.
    wonRun.merge_patch({{"LatestWave", 6},
                        {"Won", true},
                        {"Gold", 45},
                        {"Experience", 340},
                        {"Hearts", 0},
                        {"ItemIDs", nlohmann::json::array()},
                        {"Enemies",
                         {{{"ID", "SedanNormalEnemy"}, {"Type", 0}, {"Count", 3}},
                          {{"ID", "LocomotiveTrainBoss"}, {"Type", 2}, {"Count", 1}}}}});
    // Each inner list is sent as one request, and the order within it matters: trackers rise
    // before the claim that needs them, and costs and levels follow from the steps before.
    const std::vector<std::vector<Action>> batches = {
        // The garage: the car to level 2, the gun in use to level 3, the weapon mission claimed.
        {{TransactionType::UpgradeCar,
          {{"CarID", "LaraCar"}, {"GoldCost", 100}, {"ResourceCost", 3}, {"Level", 1}},
          upgradeCar(100, 3)},
         {TransactionType::UpdateMissionTracker, Tracker("Upgrade_Car", 0, 1), trackUp(2)},
         {TransactionType::UpgradeItem,
          {{"ItemID", "Damage_Common_FastMachineGun"},
           {"ResourceType", 2},
           {"GoldCost", 25},
           {"ResourceCost", 2},
           {"Level", 1}},
          upgradeGun(25, 2)},
         {TransactionType::UpdateMissionTracker, Tracker("Level_Weapon", 0, 1), trackUp(3)},
         {TransactionType::UpgradeItem,
          {{"ItemID", "Damage_Common_FastMachineGun"},
           {"ResourceType", 2},
           {"GoldCost", 100},
           {"ResourceCost", 3},
           {"Level", 2}},
          upgradeGun(100, 3)},
         {TransactionType::UpdateMissionTracker, Tracker("Level_Weapon", 1, 2), trackUp(3)},
         {TransactionType::ClaimMissionReward, {{"ID", "Level_Weapon"}, {"Reward", 100}}, claim(3, 100)}},
        // Two runs: a loss, then a win that reaches level 3 and opens the second stage.
        {{TransactionType::FinishStage, lostRun,
          [](nlohmann::json& d) {
              // The lost run still pays its gold and experience, and its one car item becomes one
              // scrap. It counts as an attempt and a loss and opens no stage.
              Add(d, "Gold", 20);
              Add(d, "XP", 120);
              AddResource(d, 2, 1);
              Add(d["Stages"][0], "Attempts", 1);
              Add(d["Stages"][0], "Losses", 1);
          }},
         {TransactionType::FinishStage, wonRun,
          [](nlohmann::json& d) {
              Add(d, "Gold", 45);
              Add(d, "XP", 340);
              Add(d, "Gems", 15);  // level 3 x 5
              nlohmann::json& stage = d["Stages"][0];
              Add(stage, "Attempts", 1);
              Add(stage, "Wins", 1);
              stage["Won"] = true;
              stage["HighestWave"] = 6;
              // The stage reference points into this same array, and appending may move the
              // elements, so it is not used after this line.
              d["Stages"].push_back({{"ID", "Stage2"},
                                     {"HighestWave", 0},
                                     {"Attempts", 0},
                                     {"Wins", 0},
                                     {"Losses", 0},
                                     {"Won", false}});
              d["SelectedStageID"] = "Stage2";
          }}},
        // Back in the garage and the missions: the car to level 3 (health 124 to 129), the set
        // finished and rewarded, a spare gun taken apart, a mission skipped, one claimed.
        {{TransactionType::UpgradeCar,
          {{"CarID", "LaraCar"}, {"GoldCost", 125}, {"ResourceCost", 4}, {"Level", 2}},
          upgradeCar(125, 4)},
         {TransactionType::UpdateMissionTracker, Tracker("Upgrade_Car", 1, 2), trackUp(2)},
         {TransactionType::ClaimMissionReward, {{"ID", "Upgrade_Car"}, {"Reward", 100}}, claim(2, 100)},
         {TransactionType::ClaimMissionSetReward,
          {{"SetIndex", 0}, {"Reward", 10}},
          [](nlohmann::json& d) {
              Add(d, "Gems", 10);
              d["Missions"]["ActiveSetIndex"] = 1;
              const auto fresh = [](const char* id, int target) {
                  return nlohmann::json{{"ID", id},
                                        {"IsSkipped", false},
                                        {"Claimed", false},
                                        {"Tracker", 0},
                                        {"Target", target}};
              };
              // The indices of the later steps refer to this new list: Disassemble is mission 1
              // and Unlock_Loot mission 2.
              d["Missions"]["ActiveMissions"] = {fresh("Upgrade_Armor", 2), fresh("Disassemble", 1),
                                                 fresh("Unlock_Loot", 1), fresh("Collect_Gold", 250)};
          }},
         {TransactionType::DisassembleItem,
          {{"ItemID", "Damage_Common_FastMachineGun"},
           {"ResourceType", 2},
           {"Gold", 88},
           {"Resources", 3},
           {"Level", 3}},
          [](nlohmann::json& d) {
              Add(d, "Gold", 88);
              AddResource(d, 3, 3);
              // One piece is taken off and the entry itself stays, unlike in an upgrade, where it
              // is removed.
              Add(d["Inventory"][0]["Amount"][0], "Amount", -1);
          }},
         {TransactionType::UpdateMissionTracker, Tracker("Disassemble", 0, 1), trackUp(1)},
         {TransactionType::SkipMission,
          {{"ID", "Unlock_Loot"}, {"Price", 150}},
          [](nlohmann::json& d) {
              Add(d, "Gold", -150);
              Mission(d, 2)["IsSkipped"] = true;
              d["Missions"]["SkipMultiplier"] = 3;
          }},
         {TransactionType::ClaimMissionReward, {{"ID", "Disassemble"}, {"Reward", 150}}, claim(1, 150)},
         {TransactionType::SetStage,
          {{"ID", "Stage1"}},
          [](nlohmann::json& d) { d["SelectedStageID"] = "Stage1"; }}},
    };

    // The counter runs on across the batches, giving session-0 to session-6, then 7 and 8, then 9
    // to 17. Starting again at 0 would repeat decided IDs, and those changes would be answered
    // without being applied.
    int next = 0;
    // Declared outside the loop so that the third batch is still at hand for the replay.
    std::vector<nlohmann::json> last;
    for (const std::vector<Action>& batch : batches) {
        last.clear();
        for (const Action& action : batch) {
            action.local(device);
            last.push_back(Queued("session-" + std::to_string(next++), action.type, action.body));
        }
        const Reply reply = Save(last);
        ASSERT_EQ(reply.status, 200);
        // Compared as a list and not by its size, so that a failure prints the refused ID and its
        // reason.
        EXPECT_EQ(reply.body["rejected"], nlohmann::json::array());
        EXPECT_EQ(reply.body["applied"].size(), batch.size());
    }
    // One comparison covers the whole session, so a slip in any step shows up here. Over the three
    // batches Gold ends 3 higher (-125, +65, +63), Gems 25 and XP 460 higher, with 6 scrap and 2
    // bolts fewer.
    EXPECT_EQ(Stored(), device);

    // The last reply lost: the same batch again is answered alike and changes nothing.
    const Reply replay = Save(last);
    // A replayed change counts as applied in the reply, since that was its first decision.
    EXPECT_EQ(replay.body["applied"].size(), last.size());
    EXPECT_EQ(Stored(), device);
}

}  // namespace
}  // namespace backend
