// Finished runs on the shipped first stage, whose waves are (kind: enemies, hearts, drops):
//   0 normal: 4 Sedan, 1, 2          1 normal: 4 Sedan 2 Ram, 1, 2     2 mini-boss: 1 Hive, 0, 2
//   3 normal: 3 Sedan 2 Gunner, 1, 2  4, 5 normal                        6 boss: 1 Sedan, 0, 3
// A normal kill yields 1 gold stack of 5 gold and 30 experience, a mini-boss 3 stacks and 50, a boss
// 6 stacks and 250. The second stage gives resources three at a time here.

#include "backend/tests/functions/TransactionsFixture.h"

namespace backend {
namespace {

using functions::TransactionType;

// Kills are matched by ID together with category, so the table sends this one ID as a normal kill,
// as a mini-boss kill and as an extra spawn, with different results.
constexpr const char* kSedan = "SedanNormalEnemy";
// Kill writes these into the run's "Type" as plain numbers, and the refusals quote them back, as
// in "of category 0". The values must therefore keep their numbers. ExtraSpawn is the kind that
// earns nothing: five such kills with 5 gold are refused against a limit of 0.
enum Category { Normal = 0, MiniBoss = 1, Boss = 2, ExtraSpawn = 3 };

// Runs the whole table against the shipped settings with a single change, made before the backend
// starts. The cases lean on the shipped waves, prices and drops, so a change to the first stage's
// content can shift the numbers expected below.
class FinishStageTest : public TransactionsFixture {
protected:
    void SetUp() override {
        // Index 1 is the second stage. Its modifier of 3 differs from the single piece a drop
        // gives on the first stage, so a modifier that was ignored, or applied to the wrong stage,
        // would show in the inventory.
        StartWith(
            [](nlohmann::json& settings) { settings["ServerTables"]["Stages"][1]["ResourceModifier"] = 3; });
    }
};

// One entry of a run's "Enemies" list: `count` kills of one enemy in one category. Nothing is
// checked here, so a case can claim kills that the waves do not hold.
nlohmann::json Kill(const char* id, Category category, int count) {
    return {{"ID", id}, {"Type", category}, {"Count", count}};
}

// A run on the first stage, lost on its first wave with nothing earned, changed by `changes`.
nlohmann::json Played(const nlohmann::json& changes) {
    // This base run is valid by itself, and a case names only what it changes. A refusal can then
    // be traced to those fields. Gold, experience and hearts are claims of the client, and the
    // server holds them against what the kills and waves allow.
    nlohmann::json run = {{"StageID", "Stage1"},
                          {"LatestWave", 0},
                          {"Gold", 0},
                          {"Experience", 0},
                          {"Hearts", 0},
                          {"Enemies", nlohmann::json::array()},
                          {"ItemIDs", nlohmann::json::array()},
                          {"BoughtItems", nlohmann::json::array()},
                          {"Revives", nlohmann::json::array()},
                          {"Won", false},
                          {"ExtraLives", nlohmann::json::array()}};
    // A merge patch replaces a list as a whole and removes a key whose new value is null. The last
    // case relies on this: {"Enemies", nullptr} yields a body without the key, not one with a null
    // in it.
    run.merge_patch(changes);
    return run;
}

// `price` is for the whole purchase, not for a piece: 2 pieces at 100 take the gold from 1000 to
// 900. Currency 0 is paid in gold and 1 in gems; 2 stands for real money, which the in-run store
// refuses.
nlohmann::json Bought(const char* id, int amount, int price, int currency) {
    return {{"ID", id}, {"Amount", amount}, {"Price", price}, {"CurrencyType", currency}, {"Discount", 0}};
}

// The profile starts with one attempt and one loss on the first stage, so a lost run there brings
// both to 2. HighestWave is not touched here; a case that passes the best wave adds that operation
// itself.
nlohmann::json Lost() {
    return nlohmann::json::array({Replace("/Stages/0/Attempts", 2), Replace("/Stages/0/Losses", 2)});
}

// Takes the patch by value, so the operations are appended to a copy. Their order is kept, which
// matters in a JSON patch, where each operation acts on the result of the one before.
nlohmann::json With(nlohmann::json patch, std::initializer_list<nlohmann::json> more) {
    for (const nlohmann::json& operation : more) {
        patch.push_back(operation);
    }
    return patch;
}

// The first loss reaches waves 0 and 1, which hold 8 sedans and 2 rams. Its 8 kills give 8 * 5 =
// 40 gold and 8 * 30 = 240 experience, so 1000 becomes 1040 and 250 becomes 490. The win adds 3 *
// 5 + 6 * 5 = 45 gold and 3 * 30 + 250 = 340 experience. In the paid run the gems go from 50 to
// 12: 5 for the powerup, 25 for the revive and 8 for the extra life. Its revive of type 2 costs no
// gems and does not count towards the one revive a run offers.
TEST_F(FinishStageTest, RunsApplyWithinWhatTheirKillsAndWavesGiveOrRefuseWithTheirReason) {
    // The record of a stage just unlocked, with every count at zero. The win expects it to be
    // appended to the profile, and the modifier case puts it into the profile beforehand, since a
    // run on a stage that is still locked is refused.
    const nlohmann::json stage2 = {{"ID", "Stage2"}, {"HighestWave", 0}, {"Attempts", 0},
                                   {"Wins", 0},      {"Losses", 0},      {"Won", false}};
    // A row holds the name, the type, the body, the refusal reason, the expected patch and changes
    // to the profile; an empty reason means the run is accepted. Several refusals sit one step
    // past a limit: 161 experience against 160, 61 against 60, 3 drops against 2. The mini-boss
    // case has 8 drops although waves 0 to 2 list 2 + 2 + 2 = 6, the other 2 being the ones its
    // kill forces. On the second stage one resource drop adds 3 pieces, 10 to 13, while the weapon
    // beside it adds 1.
    ExpectCases(
        PlayerProfile(),
        {
            {"a loss on the second wave, with a level reached", TransactionType::FinishStage,
             Played({{"LatestWave", 1},
                     {"Enemies", {Kill(kSedan, Normal, 6), Kill("RamChargingEnemy", Normal, 2)}},
                     {"Gold", 40},
                     {"Experience", 240},
                     {"Hearts", 1},
                     {"ItemIDs", {"Resource_Common_Car", "Damage_Common_SlowMachineGun"}}}),
             "",
             With(Lost(), {Replace("/Gold", 1040), Replace("/XP", 490), Replace("/Gems", 65),
                           Replace("/Inventory/2/Amount/0/Amount", 11),
                           Add("/Inventory/-", {{"ID", "Damage_Common_SlowMachineGun"},
                                                {"Amount", {{{"Amount", 1}, {"Level", 1}}}}})})},
            {"a win unlocks and selects the next stage",
             TransactionType::FinishStage,
             Played({{"LatestWave", 6},
                     {"Won", true},
                     {"Enemies", {Kill(kSedan, Normal, 3), Kill("LocomotiveTrainBoss", Boss, 1)}},
                     {"Gold", 45},
                     {"Experience", 340}}),
             "",
             {Replace("/Gold", 1045), Replace("/XP", 590), Replace("/Gems", 65),
              Replace("/Stages/0/Attempts", 2), Replace("/Stages/0/HighestWave", 6),
              Replace("/Stages/0/Wins", 1), Replace("/Stages/0/Won", true), Add("/Stages/-", stage2),
              Replace("/SelectedStageID", "Stage2")}},
            {"a mini-boss forces its wave's drops", TransactionType::FinishStage,
             Played({{"LatestWave", 2},
                     {"Enemies", {Kill("HiveSpawningEnemy", MiniBoss, 1)}},
                     {"ItemIDs", std::vector<std::string>(8, "Resource_Common_Car")}}),
             "", With(Lost(), {Replace("/Inventory/2/Amount/0/Amount", 18)})},
            {"in-run buys, revives and extra lives are paid", TransactionType::FinishStage,
             Played({{"LatestWave", 1},
                     {"BoughtItems",
                      {Bought("Resource_Common_Damage", 2, 100, 0), Bought("Powerup_3", 1, 5, 1)}},
                     {"Revives", {{{"ReviveType", 2}, {"Price", 0}}, {{"ReviveType", 0}, {"Price", 25}}}},
                     {"ExtraLives", {{{"ExtraLifeType", 0}, {"Price", 8}}}}}),
             "",
             With(Lost(), {Replace("/Gold", 900), Replace("/Gems", 12),
                           Replace("/Inventory/3/Amount/0/Amount", 12)})},
            {"a revive past the best wave", TransactionType::FinishStage,
             Played({{"LatestWave", 3}, {"Revives", {{{"ReviveType", 0}, {"Price", 50}}}}}), "",
             With(Lost(), {Replace("/Gems", 0), Replace("/Stages/0/HighestWave", 3)})},
            {"a revive short of the best at its price", TransactionType::FinishStage,
             Played({{"LatestWave", 2}, {"Revives", {{{"ReviveType", 0}, {"Price", 50}}}}}),
             "a revive by wave 2 does not cost 50 gems"},
            {"a cheaper revive", TransactionType::FinishStage,
             Played({{"LatestWave", 1}, {"Revives", {{{"ReviveType", 0}, {"Price", 1}}}}}),
             "a revive by wave 1 does not cost 1 gems"},
            {"two revives in a run", TransactionType::FinishStage,
             Played({{"Revives", {{{"ReviveType", 1}, {"Price", 0}}, {{"ReviveType", 0}, {"Price", 25}}}}}),
             "a run offers one revive"},
            {"two extra lives in a run", TransactionType::FinishStage,
             Played({{"ExtraLives",
                      {{{"ExtraLifeType", 1}, {"Price", 0}}, {{"ExtraLifeType", 1}, {"Price", 0}}}}}),
             "a run offers one extra life"},
            {"a resource drop counts the stage's modifier",
             TransactionType::FinishStage,
             Played({{"StageID", "Stage2"},
                     {"ItemIDs", {"Resource_Common_Car", "Damage_Common_FastMachineGun"}}}),
             "",
             {Replace("/Inventory/2/Amount/0/Amount", 13), Replace("/Inventory/0/Amount/0/Amount", 2),
              Replace("/Stages/1/Attempts", 1), Replace("/Stages/1/Losses", 1)},
             {{"Stages", {PlayerProfile()["Stages"][0], stage2}}}},
            {"the tutorial's run reaches level 2 and records no result",
             TransactionType::FinishStage,
             Played({{"LatestWave", 2}, {"Experience", 160}}),
             "",
             {Replace("/XP", 160), Replace("/Gems", 60)},
             {{"XP", 0}, {"ActiveTutorialStage", 1}}},
            {"the tutorial's run beyond level 2",
             TransactionType::FinishStage,
             Played({{"Experience", 161}}),
             "the experience 161 is more than the run can give (160)",
             {},
             {{"XP", 0}, {"ActiveTutorialStage", 1}}},
            {"a win short of the last wave", TransactionType::FinishStage,
             Played({{"LatestWave", 5}, {"Won", true}}), "the wave 5 is no end of a run on Stage1"},
            {"kills from a wave not reached", TransactionType::FinishStage,
             Played({{"LatestWave", 1}, {"Enemies", {Kill("GunnerShootingEnemy", Normal, 1)}}}),
             "the waves reached hold fewer GunnerShootingEnemy of category 0"},
            {"more kills than the waves hold", TransactionType::FinishStage,
             Played({{"Enemies", {Kill(kSedan, Normal, 5)}}}),
             "the waves reached hold fewer SedanNormalEnemy of category 0"},
            {"kills in a category their wave is not", TransactionType::FinishStage,
             Played({{"LatestWave", 6}, {"Enemies", {Kill(kSedan, MiniBoss, 1)}}}),
             "the waves reached hold fewer SedanNormalEnemy of category 1"},
            {"extra spawns yield nothing", TransactionType::FinishStage,
             Played({{"Enemies", {Kill(kSedan, ExtraSpawn, 5)}}, {"Gold", 5}}),
             "the gold 5 is more than the run can give (0)"},
            {"more gold than the kills drop", TransactionType::FinishStage,
             Played({{"Enemies", {Kill(kSedan, Normal, 2)}}, {"Gold", 15}}),
             "the gold 15 is more than the run can give (10)"},
            {"more experience than the kills give", TransactionType::FinishStage,
             Played({{"Enemies", {Kill(kSedan, Normal, 2)}}, {"Experience", 61}}),
             "the experience 61 is more than the run can give (60)"},
            {"more hearts than the wave has", TransactionType::FinishStage, Played({{"Hearts", 2}}),
             "the hearts 2 is more than the run can give (1)"},
            {"more drops than the wave has", TransactionType::FinishStage,
             Played({{"ItemIDs", std::vector<std::string>(3, "Resource_Common_Car")}}),
             "the item drops 3 is more than the run can give (2)"},
            {"a drop the stage has not", TransactionType::FinishStage, Played({{"ItemIDs", {"Gold_Small"}}}),
             "the drops of Stage1 do not hold Gold_Small"},
            {"a locked stage", TransactionType::FinishStage, Played({{"StageID", "Stage3"}}),
             "the stage Stage3 is locked"},
            {"a stage not in the game", TransactionType::FinishStage, Played({{"StageID", "Moon"}}),
             "the stage Moon is not in the game"},
            {"an extra life not held",
             TransactionType::FinishStage,
             Played({{"Revives", {{{"ReviveType", 2}, {"Price", 0}}}}}),
             "a revive took an extra life the player does not have",
             {},
             {{"ExtraLives", 0}}},
            {"a buy with real money", TransactionType::FinishStage,
             Played({{"BoughtItems", {Bought("Resource_Common_Car", 1, 1, 2)}}}),
             "the in-run store takes no currency 2"},
            {"a buy the store has not", TransactionType::FinishStage,
             Played({{"BoughtItems", {Bought("Gold_Small", 1, 1, 0)}}}),
             "the store of Stage1 does not offer Gold_Small"},
            {"a buy short of gold",
             TransactionType::FinishStage,
             Played({{"BoughtItems", {Bought("Resource_Common_Car", 1, 100, 0)}}}),
             "the Gold balance 50 is below 100",
             {},
             {{"Gold", 50}}},
            {"a run without kills' list", TransactionType::FinishStage, Played({{"Enemies", nullptr}}),
             "the body has no Enemies"},
        });
}

}  // namespace
}  // namespace backend
