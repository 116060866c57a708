// The garage's queued changes on the shipped game data: prices worked out from the base values with
// the shared formulas, pieces owned at the stated level, caps, and the tutorial's one weapon.
//
// Prices of the cases, with the defaults BaseGold 25 and BaseResource 0.5:
//   LaraCar (117, x3, ^1.2): health 120, 124 at levels 1, 2: 100 gold, 3 scrap to level 2.
//   The second car (100, x3, ^1): health 103, 106: sold for 75.
//   Fast machine gun (6, curve 50, 2 %): damage 6, 7, 10, 13 at levels 1 to 4; to level 2 25 gold
//   and 2 bolts, to level 4 175 and 5; taken apart at level 3 ceil(25 + 125 / 2) = 88 gold and
//   ceil(0.5 + 5 / 2) = 3 bolts.
//   Basic armour (29.2, 4 %): health 30, 35: to level 2 125 gold and 4 circuits.
//   Slow machine gun (9): damage 9, 10: its first upgrade is 25 gold.

#include "backend/tests/functions/TransactionsFixture.h"

namespace backend {
namespace {

using functions::TransactionType;

// Adds one car to the shipped data, since the profile these cases start from owns LaraCar and a
// purchase that succeeds needs a car the player lacks. The extra car stays out of the mission
// cases, which run on the plain fixture and expect every car to be owned.
class GarageTransactionsTest : public TransactionsFixture {
protected:
    void SetUp() override {
        StartWith([](nlohmann::json& settings) {
            // Health at level 1 is 100 + 3 x 1 = 103 and at level 2 100 + 3 x 2 = 106. The step of
            // 3 at 25 gold a point gives the 75 that the purchase cases expect, so changing
            // BaseHealth, HPIncrement or HPMod means working those prices out again.
            settings["GameData"]["Cars"].push_back({{"CarID", "Buggy"},
                                                    {"BaseHealth", 100},
                                                    {"BaseDamage", 10},
                                                    {"DamageMultiplier", 20},
                                                    {"DamageIncrement", 2},
                                                    {"HPMod", 1.0},
                                                    {"HPIncrement", 3}});
        });
    }
};

// Builds an item's "Amount" list from pairs with the amount first and the level second: {{1, 3},
// {1, 2}} is one piece at level 3, then one at level 2. The order given is kept and matters,
// because JSON arrays compare element by element.
nlohmann::json Pieces(std::initializer_list<std::pair<int, int>> amountsAtLevels) {
    // Starting from an array makes an empty argument yield [] rather than null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [amount, level] : amountsAtLevels) {
        list.push_back({{"Amount", amount}, {"Level", level}});
    }
    return list;
}

// Body of an item upgrade as the client sends it. The level is the one the piece has before the
// upgrade, so level 1 asks for level 2, and both costs are the client's own figures, which the
// server compares with its own.
nlohmann::json UpgradeItem(const char* id, int resourceType, int gold, int resources, int level) {
    return {{"ItemID", id},
            {"ResourceType", resourceType},
            {"GoldCost", gold},
            {"ResourceCost", resources},
            {"Level", level}};
}

// Body of taking an item apart, with the level of the piece given up. The keys are "Gold" and
// "Resources" here, not the "GoldCost" and "ResourceCost" of an upgrade. At level 3 the gun's
// earlier upgrades cost 25 + 100 = 125 gold and 2 + 3 = 5 bolts, the sums halved in the refund; at
// level 1 nothing was spent, which leaves 25 gold and ceil(0.5) = 1 bolt.
nlohmann::json Disassemble(const char* id, int resourceType, int gold, int resources, int level) {
    return {{"ItemID", id},
            {"ResourceType", resourceType},
            {"Gold", gold},
            {"Resources", resources},
            {"Level", level}};
}

constexpr const char* kGun = "Damage_Common_FastMachineGun";
constexpr const char* kArmor = "Armor_Common_BasicArmor";
// The kind has to match the item: the gun's upgrades draw on the bolts at /Inventory/3 and the
// armour's on the circuits at /Inventory/4, and a gun upgrade naming kind 1 is refused.
constexpr int kWeaponResource = 2;
constexpr int kShieldResource = 1;

// Several refusals also fix which check speaks first. The upgrades from car level 101 and gun
// level 20 carry costs of 1, yet the reason expected is the cap, so the cap must be tested before
// the price. The balance cases sit one short, 74 gold against 75 and 24 against 25, to catch an
// off-by-one comparison. A weapon in use cannot be given up even while a spare exists at level 3,
// nor can the last piece of that weapon at another level; armour can, which leaves an empty ID and
// level 0 equipped.
TEST_F(GarageTransactionsTest, CarsAndItemsApplyTheClientsChangeOrRefuseWithTheirReason) {
    // Shared by the upgrade that succeeds and by those refused for the player's level or for
    // missing scrap, so that the profile alone decides the outcome. Level 1 is the car's present
    // level, and 100 gold is 25 x (124 - 120).
    const nlohmann::json upgradeCar = {
        {"CarID", "LaraCar"}, {"GoldCost", 100}, {"ResourceCost", 3}, {"Level", 1}};
    // Each case names its transaction, body and expected reason, where an empty reason means it
    // applies, then the changes to the profile and what differs in the starting profile. Cases
    // don't build on each other: buying leaves 1000 - 75 = 925 gold and upgrading 1000 - 100 =
    // 900. Paths are applied in order, so the armour case replaces /Inventory/4 before removing
    // /Inventory/1, which would shift it to 3. An upgraded piece goes to the end of its list, and
    // the equipped level follows only when the piece had that level: upgrading the level 3 spare
    // leaves the weapon in use at level 1.
    ExpectCases(
        PlayerProfile(),
        {
            {"buy a car",
             TransactionType::BuyCar,
             {{"CarID", "Buggy"}, {"GoldCost", 75}},
             "",
             {Replace("/Gold", 925), Add("/OwnedCars/-", {{"ID", "Buggy"}, {"Level", 1}})}},
            {"buy a car cheaper",
             TransactionType::BuyCar,
             {{"CarID", "Buggy"}, {"GoldCost", 10}},
             "the price of Buggy is 75, not 10"},
            {"buy a car short of gold",
             TransactionType::BuyCar,
             {{"CarID", "Buggy"}, {"GoldCost", 75}},
             "the Gold balance 74 is below 75",
             {},
             {{"Gold", 74}}},
            {"buy an owned car",
             TransactionType::BuyCar,
             {{"CarID", "LaraCar"}, {"GoldCost", 100}},
             "the car LaraCar is owned already"},
            {"buy a car not in the game",
             TransactionType::BuyCar,
             {{"CarID", "Tank"}, {"GoldCost", 1}},
             "the car Tank is not in the game"},
            {"upgrade the car",
             TransactionType::UpgradeCar,
             upgradeCar,
             "",
             {Replace("/Gold", 900), Replace("/Inventory/2/Amount/0/Amount", 7),
              Replace("/OwnedCars/0/Level", 2), Replace("/EquippedCar/Level", 2)}},
            {"upgrade the car to the player's level",
             TransactionType::UpgradeCar,
             upgradeCar,
             "the car LaraCar cannot pass level 1",
             {},
             {{"XP", 159}}},
            {"upgrade the car past 101",
             TransactionType::UpgradeCar,
             {{"CarID", "LaraCar"}, {"GoldCost", 1}, {"ResourceCost", 1}, {"Level", 101}},
             "the car LaraCar cannot pass level 101",
             {},
             {{"XP", 900000}, {"OwnedCars", {{{"ID", "LaraCar"}, {"Level", 101}}}}}},
            {"upgrade the car from another level",
             TransactionType::UpgradeCar,
             {{"CarID", "LaraCar"}, {"GoldCost", 100}, {"ResourceCost", 3}, {"Level", 2}},
             "the car LaraCar is not at level 2"},
            {"upgrade the car for less gold",
             TransactionType::UpgradeCar,
             {{"CarID", "LaraCar"}, {"GoldCost", 99}, {"ResourceCost", 3}, {"Level", 1}},
             "the gold of upgrading LaraCar is 100, not 99"},
            {"upgrade the car short of scrap",
             TransactionType::UpgradeCar,
             upgradeCar,
             "Resource_Common_Car has 2 pieces at level 0, not 3",
             {},
             {{"Inventory", {{{"ID", "Resource_Common_Car"}, {"Amount", Pieces({{2, 0}})}}}}}},
            {"upgrade a car not owned",
             TransactionType::UpgradeCar,
             {{"CarID", "Buggy"}, {"GoldCost", 75}, {"ResourceCost", 3}, {"Level", 1}},
             "the car Buggy is not owned"},
            {"upgrade the weapon in use",
             TransactionType::UpgradeItem,
             UpgradeItem(kGun, kWeaponResource, 25, 2, 1),
             "",
             {Replace("/Gold", 975), Replace("/Inventory/0/Amount", Pieces({{1, 3}, {1, 2}})),
              Replace("/Inventory/3/Amount/0/Amount", 8), Replace("/EquippedWeapon/Level", 2)}},
            {"upgrade a spare piece of the weapon in use",
             TransactionType::UpgradeItem,
             UpgradeItem(kGun, kWeaponResource, 175, 5, 3),
             "",
             {Replace("/Gold", 825), Replace("/Inventory/0/Amount", Pieces({{1, 1}, {1, 4}})),
              Replace("/Inventory/3/Amount/0/Amount", 5)}},
            {"upgrade the armour, spending the last circuits",
             TransactionType::UpgradeItem,
             UpgradeItem(kArmor, kShieldResource, 125, 4, 1),
             "",
             {Replace("/Gold", 875), Replace("/Inventory/1/Amount", Pieces({{1, 2}})), Remove("/Inventory/4"),
              Replace("/EquippedArmor/Level", 2)}},
            {"upgrade with another resource", TransactionType::UpgradeItem,
             UpgradeItem(kGun, kShieldResource, 25, 2, 1),
             "Damage_Common_FastMachineGun takes resources of kind 2"},
            {"upgrade for fewer resources", TransactionType::UpgradeItem,
             UpgradeItem(kGun, kWeaponResource, 25, 1, 1),
             "the resources of upgrading Damage_Common_FastMachineGun is 2, not 1"},
            {"upgrade a level not held", TransactionType::UpgradeItem,
             UpgradeItem(kGun, kWeaponResource, 100, 3, 2),
             "Damage_Common_FastMachineGun is not owned at level 2"},
            {"upgrade at the rarity's cap",
             TransactionType::UpgradeItem,
             UpgradeItem(kGun, kWeaponResource, 1, 1, 20),
             "Damage_Common_FastMachineGun cannot pass level 20",
             {},
             {{"Inventory", {{{"ID", kGun}, {"Amount", Pieces({{1, 20}})}}}}}},
            {"upgrade a resource", TransactionType::UpgradeItem,
             UpgradeItem("Resource_Common_Car", kWeaponResource, 1, 1, 0),
             "Resource_Common_Car is not a weapon or an armour of the game"},
            {"upgrade short of gold",
             TransactionType::UpgradeItem,
             UpgradeItem(kGun, kWeaponResource, 25, 2, 1),
             "the Gold balance 24 is below 25",
             {},
             {{"Gold", 24}}},
            {"take a spare weapon apart",
             TransactionType::DisassembleItem,
             Disassemble(kGun, kWeaponResource, 88, 3, 3),
             "",
             {Replace("/Gold", 1088), Replace("/Inventory/0/Amount", Pieces({{1, 1}})),
              Replace("/Inventory/3/Amount/0/Amount", 13)}},
            {"take the only weapon in use apart", TransactionType::DisassembleItem,
             Disassemble(kGun, kWeaponResource, 25, 1, 1), "the last weapon in use cannot be taken apart"},
            {"take the last weapon apart",
             TransactionType::DisassembleItem,
             Disassemble(kGun, kWeaponResource, 88, 3, 3),
             "the last weapon in use cannot be taken apart",
             {},
             {{"Inventory", {{{"ID", kGun}, {"Amount", Pieces({{1, 3}})}}}}}},
            {"take the armour in use apart",
             TransactionType::DisassembleItem,
             Disassemble(kArmor, kShieldResource, 25, 1, 1),
             "",
             {Replace("/Gold", 1025), Replace("/Inventory/4/Amount/0/Amount", 5), Remove("/Inventory/1"),
              Replace("/EquippedArmor", {{"ID", ""}, {"Level", 0}})}},
            {"take apart for more gold", TransactionType::DisassembleItem,
             Disassemble(kGun, kWeaponResource, 100, 3, 3),
             "the gold of taking Damage_Common_FastMachineGun apart is 88, not 100"},
            {"take apart a level not held", TransactionType::DisassembleItem,
             Disassemble(kArmor, kShieldResource, 25, 1, 2),
             "Armor_Common_BasicArmor is not owned at level 2"},
            {"equip the spare piece",
             TransactionType::EquipItem,
             {{"ID", kGun}, {"Level", 3}, {"Type", 1}},
             "",
             {Replace("/EquippedWeapon/Level", 3)}},
            {"the tutorial's weapon tops the gold up",
             TransactionType::HandleTutorialWeaponStage,
             nullptr,
             "",
             {Replace("/Gold", 25),
              Add("/Inventory/-", {{"ID", "Damage_Common_SlowMachineGun"}, {"Amount", Pieces({{1, 1}})}})},
             {{"Gold", 10}}},
        });
}

// Covers what a single case cannot: a second handover under a new ID is refused, while a repeat of
// the first ID is confirmed again without a second effect.
TEST_F(GarageTransactionsTest, TheTutorialsWeaponIsHandedOverOncePerProfile) {
    nlohmann::json profile = PlayerProfile();
    profile["Inventory"].push_back({{"ID", "Damage_Common_SlowMachineGun"}, {"Amount", Pieces({{1, 1}})}});
    // Equipping the slow gun makes the switch to the fast one visible; the usual profile has the
    // fast gun in use already, so nothing would change there.
    profile["EquippedWeapon"] = {{"ID", "Damage_Common_SlowMachineGun"}, {"Level", 1}};
    Store(profile);
    // Already held and richer than the upgrade: only the weapon in use changes, as on the device.
    EXPECT_EQ(Save({Queued("first", TransactionType::HandleTutorialWeaponStage, nullptr)}).body["applied"],
              nlohmann::json{"first"});
    nlohmann::json expected = profile;
    // The level needs no edit, as both guns are at level 1. Gold and inventory must come back
    // exactly as stored.
    expected["EquippedWeapon"]["ID"] = kGun;
    EXPECT_EQ(Stored(), expected);

    // Another ID, or the same batch again: nothing more.
    Store(profile);
    // The stored profile is back to its state before the handover, so any further change would
    // show. The new ID comes first in the batch, so its refusal must come from the earlier
    // request, not from "first" being handled ahead of it.
    const Reply again = Save({Queued("second", TransactionType::HandleTutorialWeaponStage, nullptr),
                              Queued("first", TransactionType::HandleTutorialWeaponStage, nullptr)});
    // "first" is listed as applied although it does nothing this time, which lets a client that
    // lost the reply drop it from its queue. "second" is refused even though the profile was put
    // back, so the handover has to be remembered outside the profile's own fields.
    EXPECT_EQ(again.body,
              (nlohmann::json{{"applied", {"first"}},
                              {"rejected",
                               {{{"ID", "second"},
                                 {"Type", 7},
                                 {"Reason", "the tutorial's weapon was handed over already"}}}}}));
    EXPECT_EQ(Stored(), profile);
}

}  // namespace
}  // namespace backend
