// The mission sets' rewards and the next round on the shipped sets: rewards by the shared formula
// (10 gems in round 1, 16 in round 2; the next round after round 1 costs 6), and each new set's
// missions built as the device builds them.

#include "backend/tests/functions/TransactionsFixture.h"

namespace backend {
namespace {

using functions::TransactionType;
using MissionTransactionsTest = TransactionsFixture;

// A mission as it stands when its set begins: nothing collected, claimed or skipped. The target is
// passed in because it grows with the round: Collect_Gold asks for 250 in round 1 and 500 in round
// 2.
nlohmann::json Fresh(const char* id, int target) {
    return {{"ID", id}, {"IsSkipped", false}, {"Claimed", false}, {"Tracker", 0}, {"Target", target}};
}

// The index counts from 0 and must be the active set's. The reward is the client's figure and must
// equal the server's: 11 where 10 is due is refused, not corrected.
nlohmann::json SetReward(int index, int reward) {
    return {{"SetIndex", index}, {"Reward", reward}};
}

TEST_F(MissionTransactionsTest, SetRewardsAndNewRoundsApplyTheClientsChangeOrRefuseWithTheirReason) {
    // The state between rounds. Claiming set 2, the last, leaves the index at 2 and raises the
    // flag instead of moving on; from here a second claim is refused and the next round can be
    // bought.
    const nlohmann::json lastSetClaimed = {{"Missions", {{"ActiveSetIndex", 2}, {"ClaimedSetReward", true}}}};
    // The starting profile holds 50 gems in round 1 with set 0 finished, hence 50 + 10 = 60, 50 +
    // 16 = 66 in round 2, and 50 - 6 = 44 after buying a round. A case's own "Missions" values are
    // laid over that profile, so naming just the round keeps the finished set. Level_Up at 1 of 1
    // still blocks the claim, because a set counts as finished by missions claimed or skipped, not
    // by their trackers. A new round goes back to set 0 and clears the flag, or its last reward
    // could not be claimed.
    ExpectCases(
        PlayerProfile(),
        {
            {"claim a finished set",
             TransactionType::ClaimMissionSetReward,
             SetReward(0, 10),
             "",
             {Replace("/Gems", 60), Replace("/Missions/ActiveSetIndex", 1),
              Replace("/Missions/ActiveMissions", {Fresh("Upgrade_Armor", 2), Fresh("Disassemble", 1),
                                                   Fresh("Unlock_Loot", 1), Fresh("Collect_Gold", 250)})}},
            {"claim round 2's reward",
             TransactionType::ClaimMissionSetReward,
             SetReward(0, 16),
             "",
             {Replace("/Gems", 66), Replace("/Missions/ActiveSetIndex", 1),
              Replace("/Missions/ActiveMissions", {Fresh("Upgrade_Armor", 4), Fresh("Disassemble", 2),
                                                   Fresh("Unlock_Loot", 2), Fresh("Collect_Gold", 500)})},
             {{"Missions", {{"Round", 2}}}}},
            {"claim the round's last set",
             TransactionType::ClaimMissionSetReward,
             SetReward(2, 10),
             "",
             {Replace("/Gems", 60), Replace("/Missions/ClaimedSetReward", true)},
             {{"Missions", {{"ActiveSetIndex", 2}}}}},
            {"claim more gems", TransactionType::ClaimMissionSetReward, SetReward(0, 11),
             "the set reward is 10, not 11"},
            {"claim another set", TransactionType::ClaimMissionSetReward, SetReward(1, 10),
             "the reward of mission set 1 is not due"},
            {"claim after the round's last set",
             TransactionType::ClaimMissionSetReward,
             SetReward(2, 10),
             "the reward of mission set 2 is not due",
             {},
             lastSetClaimed},
            {"claim with a mission complete but unclaimed",
             TransactionType::ClaimMissionSetReward,
             SetReward(0, 10),
             "the mission Level_Up of the set is neither claimed nor skipped",
             {},
             {{"Missions",
               {{"ActiveMissions",
                 {{{"ID", "Level_Up"},
                   {"IsSkipped", false},
                   {"Claimed", false},
                   {"Tracker", 1},
                   {"Target", 1}}}}}}}},
            {"buy the next round",
             TransactionType::ResetMissionSets,
             {{"Price", 6}},
             "",
             // Every car owned: the owned-cars mission gives way to the set's replacement.
             {Replace("/Gems", 44), Replace("/Missions/ActiveSetIndex", 0), Replace("/Missions/Round", 2),
              Replace("/Missions/ClaimedSetReward", false),
              Replace("/Missions/ActiveMissions", {Fresh("Level_Up", 2), Fresh("Upgrade_Car", 6),
                                                   Fresh("Upgrade_Car", 4), Fresh("Level_Weapon", 4)})},
             lastSetClaimed},
            {"buy the next round cheaper",
             TransactionType::ResetMissionSets,
             {{"Price", 5}},
             "the next round costs 6, not 5",
             {},
             lastSetClaimed},
            {"buy the next round short of gems",
             TransactionType::ResetMissionSets,
             {{"Price", 6}},
             "the Gems balance 3 is below 6",
             {},
             {{"Gems", 3}, {"Missions", lastSetClaimed["Missions"]}}},
            {"buy the next round early",
             TransactionType::ResetMissionSets,
             {{"Price", 6}},
             "the round's last set reward is not claimed",
             {},
             {{"Missions", {{"ActiveSetIndex", 2}}}}},
            {"claim without missions",
             TransactionType::ClaimMissionSetReward,
             SetReward(0, 10),
             "the profile has no missions",
             {},
             {{"Missions", nullptr}}},
        });
}

}  // namespace
}  // namespace backend
