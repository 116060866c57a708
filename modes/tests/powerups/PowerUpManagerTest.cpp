/*
 * Checks how the power-up manager draws, counts and retires power-ups, and how a loot table turns
 * a roll into an entry. The manager tests build it over a small table, arm a car where one is
 * needed, then pick or activate and read the car, the list or the log. ChoosePowerUp spends an
 * entry's stack and sets chosen once it reaches zero, while ActivatePowerup applies an asset
 * without counting it. The manager's list keeps the table's order, so index 0 is the first entry
 * passed to Manager.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/NewPlayerCar.h"
#include "common/rules/LootRoll.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "modes/powerups/StatPowerUps.h"
#include "modes/tests/powerups/PowerUpScene.h"
#include "testkit/StandInMatch.h"

namespace modes::testing {
namespace {

namespace Rules = Brackwyn::Common::Rules;
using engine::SceneObject;

constexpr const char* kHeal = "MatchPowerups/RecoverHealth";
constexpr const char* kSpeed = "MatchPowerups/IncreaseAttackSpeed";
constexpr const char* kDamage = "MatchPowerups/IncreaseDamage";

// The base fixture seeds the loot random with 7, so draws repeat from run to run. The draw loops
// below do not lean on that seed: their expected result is the only one the rules leave open.
class PowerUpManagerTest : public PowerUpSceneTest {};

TEST_F(PowerUpManagerTest, PicksCountAgainstTheStackAndARetiredPowerupIsNeverDrawnUntilNothingIsLeft) {
    // Stacks are set before Manager() because the behaviours take their counts from the assets
    // while the manager initialises.
    Asset<PowerUp>(kHeal).allowedStack = 1;
    Asset<PowerUp>(kSpeed).allowedStack = 3;
    PowerUpManager& manager = Manager({{kHeal, 50}, {kSpeed, 50}});
    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun");
    PowerUpBehaviour& heal = *manager.powerupList[0];
    PowerUpBehaviour& speed = *manager.powerupList[1];

    manager.ChoosePowerUp(heal, car);
    EXPECT_EQ(heal.allowedStack, 0);
    EXPECT_TRUE(heal.chosen);
    // Both entries have an even chance, so a heal that was still in the draw would almost surely
    // turn up within 50 tries.
    for (int draw = 0; draw < 50; ++draw) {
        ASSERT_EQ(manager.ChooseFromList(), &speed);
    }
    manager.ChoosePowerUp(speed, car);
    manager.ChoosePowerUp(speed, car);
    // Two of three picks are spent, 3 - 2 = 1, so speed can still be drawn; the next pick brings
    // it to zero and retires it.
    EXPECT_EQ(speed.allowedStack, 1);
    EXPECT_FALSE(speed.chosen);
    EXPECT_EQ(manager.ChooseFromList(), &speed);
    manager.ChoosePowerUp(speed, car);
    EXPECT_TRUE(speed.chosen);
    // One pick adds 15 points to the starting 100, so three give 100 + 3 * 15 = 145.
    EXPECT_FLOAT_EQ(car.playerStats.AttackSpeedModifier(), 145.0f) << "every pick applied";

    EXPECT_EQ(manager.ChooseFromList(), nullptr) << "with everything retired a draw ends with none";
}

TEST_F(PowerUpManagerTest, EveryCountedPickShowsItsIconInThePauseMenuInPickOrderAndEquipmentNone) {
    PowerUpManager& manager = Manager({{kHeal, 50}, {kSpeed, 50}});
    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun");
    // The menu, its icon prefab and its holder must be linked to the game manager before the first
    // pick, since a pick is what adds an icon.
    auto& ui = SceneObject::Create("Interface").AddComponent<testkit::StandInInterface>();
    auto& pause = SceneObject::Create("Pause", &ui.Owner()).AddComponent<testkit::StandInPauseMenu>();
    pause.powerupIconPrefab = Template("Interface/PowerupIcon");
    pause.currentPowerupHolder = SceneObject::Create("Holder", &pause.Owner());
    ui.pauseMenu = pause;
    IGameManager::Instance()->UserInterfaceManager = ui;

    // Speed is picked first although it is second in the table, so pick order and table order
    // differ. The third call goes through ActivatePowerup and adds no icon, which leaves two
    // children.
    manager.ChoosePowerUp(*manager.powerupList[1], car);
    manager.ChoosePowerUp(*manager.powerupList[0], car);
    manager.ActivatePowerup(Asset<PowerUp>(kSpeed), car);

    const SceneObject& holder = *pause.currentPowerupHolder;
    ASSERT_EQ(holder.ChildCount(), 2u);
    for (const auto& [index, id] : {std::pair<std::size_t, const char*>{0, kSpeed}, {1, kHeal}}) {
        const std::vector<engine::Image*> images =
            holder.Child(index).GetComponentsInChildren<engine::Image>(true);
        // An icon carries two images and the power-up's sprite belongs on the second, so a change
        // to the prefab must keep that order.
        ASSERT_EQ(images.size(), 2u);
        EXPECT_EQ(images[1]->sprite, Asset<PowerUp>(id).powerUpSprite);
    }
}

TEST_F(PowerUpManagerTest, AnArmoursOwnPowerupsReachTheCarWhenItIsSetUp) {
    Manager({{kHeal, 100}});
    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun", 0.0f, 0.0f, 0.0f, 1,
                                 &Asset<ArmorScriptable>("Armors/MirrorArmor"));
    ASSERT_EQ(car.ArmorBehaviourList.size(), 2u);
    EXPECT_EQ(car.ArmorBehaviourList[0]->ArmorMechanicType, ArmorTypes::Evasion);
    EXPECT_EQ(car.ArmorBehaviourList[1]->ArmorMechanicType, ArmorTypes::DamageReflection);
}

TEST_F(PowerUpManagerTest, AStackOfZeroIsNeverDrawnYetAppliesAsAnEquipmentPowerupWithoutCounting) {
    Asset<PowerUp>(kSpeed).allowedStack = 0;
    PowerUpManager& manager = Manager({{kSpeed, 50}, {kDamage, 50}});
    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun");
    // A stack of zero retires the entry during initialisation, before there has been a pick.
    ASSERT_TRUE(manager.powerupList[0]->chosen);
    for (int draw = 0; draw < 50; ++draw) {
        ASSERT_EQ(manager.ChooseFromList(), manager.powerupList[1].get());
    }

    // The asset is applied directly, so the retired flag does not stop it: 100 + 15 = 115. The
    // count stays at 0 instead of dropping to -1.
    manager.ActivatePowerup(Asset<PowerUp>(kSpeed), car);

    EXPECT_FLOAT_EQ(car.playerStats.AttackSpeedModifier(), 115.0f);
    EXPECT_EQ(manager.powerupList[0]->allowedStack, 0);
    EXPECT_EQ(manager.powerupList[1]->allowedStack, Asset<PowerUp>(kDamage).allowedStack);
}

TEST_F(PowerUpManagerTest, WithTheSecondOfTwoHalvesRetiredEveryRollGivesTheFirstOrARollAgain) {
    PowerUpManager& manager = Manager({{kHeal, 50}, {kSpeed, 50}});
    manager.powerupList[1]->chosen = true;
    const PowerupLootTableScriptable& table = *manager.ScriptablePowerUpList;
    // The first bound is inclusive: rolls 0 to 50 give index 0 and 51 to 99 give index 1. The
    // request check refuses the retired index 1, so ChooseFromList must roll again until index 0
    // comes up.
    for (int roll = 0; roll < 100; ++roll) {
        const int index = table.GetPowerupIndex(roll);
        EXPECT_EQ(index, roll <= 50 ? 0 : 1) << roll;
        EXPECT_EQ(table.PowerupUpRequestCheck(index, manager), roll <= 50) << roll;
    }
    for (int draw = 0; draw < 100; ++draw) {
        ASSERT_EQ(manager.ChooseFromList(), manager.powerupList[0].get());
    }
}

TEST_F(PowerUpManagerTest, APickupTableMapsOntoTheManagersBehavioursByIdOrReportsTheMissingOne) {
    PowerUpManager& manager = Manager({{kHeal, 50}, {kSpeed, 50}});
    manager.powerupList[0]->chosen = true;
    // The pickup table lists the same two in reverse, so speed is index 0 here but index 1 in the
    // manager. Matching by position instead of id would return the retired heal.
    const auto pickups = Table({{kSpeed, 50}, {kHeal, 50}});
    for (int draw = 0; draw < 50; ++draw) {
        ASSERT_EQ(manager.ChooseFromList(pickups.get()), manager.powerupList[1].get());
    }

    const auto stranger = Table({{kDamage, 100}});
    engine::LogCapture log;
    EXPECT_EQ(manager.ChooseFromList(stranger.get()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Damage Up is not available in the powerup manager"));
}

TEST_F(PowerUpManagerTest, AConflictListRetiresTheNamedPowerupsAndSkipsIdsTheListLacks) {
    // The id 999 belongs to neither entry, so it proves that an unknown id is passed over.
    Asset<PowerUp>(kHeal).conflictList = {Asset<PowerUp>(kSpeed).powerUpID, 999};
    PowerUpManager& manager = Manager({{kHeal, 50}, {kSpeed, 50}});
    // True means the power-up is still open to be drawn; retiring it turns the answer to false.
    EXPECT_TRUE(manager.CheckChosenWithID(Asset<PowerUp>(kSpeed).powerUpID));
    manager.UpdateListIfConflictFound(*manager.powerupList[0]);
    EXPECT_FALSE(manager.CheckChosenWithID(Asset<PowerUp>(kSpeed).powerUpID));
    EXPECT_TRUE(manager.CheckChosenWithID(Asset<PowerUp>(kHeal).powerUpID));
}

TEST_F(PowerUpManagerTest, SortingATableMovesItsPowerupsWithTheirChancesAndLeavesBadDataAsItIs) {
    auto table = Table({{kHeal, 50}, {kSpeed, 20}, {kDamage, 30}});
    engine::LogCapture log;
    // Chances sort upwards and carry their power-ups along: 50, 20, 30 becomes 20, 30, 50, which
    // puts speed first and heal last. Success is also logged at error level.
    table->OrderTable();
    EXPECT_EQ(table->chanceValue, (std::vector<int>{20, 30, 50}));
    EXPECT_EQ(table->PowerupList[0].Get(), &Asset<PowerUp>(kSpeed));
    EXPECT_EQ(table->PowerupList[2].Get(), &Asset<PowerUp>(kHeal));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Finished ordering powerups successfully"));

    // 50 + 49 is 99, not the required 100, so the order is left alone. Roll 70 lies past the first
    // 50, yet this table answers index 0.
    auto bad = Table({{kHeal, 50}, {kSpeed, 49}});
    bad->OrderTable();
    EXPECT_EQ(bad->chanceValue, (std::vector<int>{50, 49}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "in the loot table Test table, your total chance value is  99"));
    EXPECT_EQ(bad->GetPowerupIndex(70), 0);
}

TEST_F(PowerUpManagerTest, TheMatchTableOffersEveryKindOnceWithChancesOf100AndTheStoresHealAt15) {
    const auto& table = Asset<PowerupLootTableScriptable>("MatchPowerups/MatchTable");
    EXPECT_EQ(Rules::CumulativeChance(table.chanceValue, table.chanceValue.size()), 100);
    // typeid on the dereferenced entry gives its dynamic type, so the set counts concrete kinds,
    // not the shared base.
    std::set<std::type_index> kinds;
    std::set<int> ids;
    for (const engine::AssetRef<PowerUp>& entry : table.PowerupList) {
        kinds.insert(typeid(*entry));
        ids.insert(entry->powerUpID);
    }
    EXPECT_EQ(kinds.size(), 21u) << "14 weapon and stat kinds and 7 armour kinds";
    EXPECT_EQ(ids.size(), table.PowerupList.size()) << "ids are unique within the table";
    EXPECT_NE(dynamic_cast<const RecoverHealthScriptables*>(&Asset<PowerUp>(kHeal)), nullptr);
    EXPECT_EQ(Asset<PowerUp>(kHeal).powerUpID, 15);
}

struct AllowedCase {
    GameModeType mode;
    bool allowedInVersus;
    bool allowed;
};

TEST_F(PowerUpManagerTest, APowerupIsAllowedEverywhereButInAVersusMatchThatItsAssetKeepsItOutOf) {
    // The flag matters in versus alone: of the four combinations, only PVP with the flag off is
    // refused.
    for (const AllowedCase& c :
         {AllowedCase{GameModeType::PVE, false, true}, AllowedCase{GameModeType::PVE, true, true},
          AllowedCase{GameModeType::PVP, false, false}, AllowedCase{GameModeType::PVP, true, true}}) {
        testkit::StandInMatch& match = Match(c.mode);
        PowerUp& asset = Asset<PowerUp>(kHeal);
        asset.AllowedInPVP = c.allowedInVersus;
        const auto behaviour = asset.CreatePowerupBehaviour();
        behaviour->Initialize(asset);
        EXPECT_EQ(behaviour->CheckIfPowerupIsAllowed(), c.allowed)
            << engine::EnumName(c.mode) << " " << c.allowedInVersus;
        // The frame after the destroy lets the old match go before the next round sets up its own.
        engine::Destroy(match.Owner());
        RunFor(kFrameSeconds);
    }
}

}  // namespace
}  // namespace modes::testing
