// The versus rules on a match of real parts: the four cars' set-up, the opponents' levels and
// equipment, the timer, deaths and respawns, the ranking at the end, and the first-entry record.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/versus/PlayerAIScript.h"
#include "engine/ai/BehaviourTree.h"
#include "modes/tests/versus/VersusScene.h"

namespace modes::testing {
namespace {

class VersusMatchTest : public VersusSceneTest {};

engine::LayerMask Bit(int layer) {
    // Turns a layer number into its bit in a mask: layer 17 gives 1 << 17. The shift is done in
    // the mask's own type.
    return engine::LayerMask{1} << layer;
}

TEST_F(VersusMatchTest, TheUserLeadsTheCarListAndTheOpponentsFollowTheirRecords) {
    Play();
    ASSERT_EQ(spawner->enemyList.size(), 4u);
    NewPlayerCar& user = CarAt(0);
    EXPECT_TRUE(user.UserCar);
    EXPECT_EQ(user.Owner().Layer(), 12);
    EXPECT_EQ(user.Owner().Name(), "Ana");
    EXPECT_EQ(user.Owner().Parent()->Name(), "Player number 1");
    EXPECT_EQ(user.PlayerColor, engine::colors::Red);
    // Only the opponents' three layers are looked at, so the user's mask may hold other targets as
    // well.
    EXPECT_EQ(user.TargetLayer & (Bit(17) | Bit(18) | Bit(19)), Bit(17) | Bit(18) | Bit(19));
    // Both lists are indexed by the car's place in the match, with the user at 0.
    const std::vector<std::string> names = {"Ana", "P", "Q", "R"};
    const std::vector<engine::Color> colors = {engine::colors::Red, engine::Color{0, 1, 0},
                                               engine::Color{0, 0, 1}, engine::Color{1, 1, 0}};
    ASSERT_EQ(rules->Players.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const UIPlayers& row = rules->Players[static_cast<std::size_t>(i)];
        EXPECT_EQ(row.PlayerIndex, i);
        EXPECT_EQ(row.PlayerName, names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(row.PlayerKills + row.PlayerDeaths + row.PlayerPickupTotal, 0);
        // Every row starts on rank 4, whatever its place in the list.
        EXPECT_EQ(row.PlayerRank, 4);
        if (i == 0) {
            continue;
        }
        NewPlayerCar& opponent = CarAt(static_cast<std::size_t>(i));
        EXPECT_EQ(opponent.Owner().Name(), names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(opponent.Owner().Parent()->Name(), "Player number " + std::to_string(i + 1));
        // Opponents 1, 2 and 3 take layers 17, 18 and 19, which is what lets the masks below tell
        // them apart.
        EXPECT_EQ(opponent.Owner().Layer(), 16 + i);
        EXPECT_EQ(opponent.PlayerColor, colors[static_cast<std::size_t>(i)]);
        // An opponent targets the user and the other two opponents but not itself: opponent 1, on
        // layer 17, has layers 12, 18 and 19.
        engine::LayerMask others = Bit(12);
        for (int k = 17; k <= 19; ++k) {
            others |= k != 16 + i ? Bit(k) : 0;
        }
        EXPECT_EQ(opponent.TargetLayer & (Bit(12) | Bit(17) | Bit(18) | Bit(19)), others) << names[i];
        // Each is driven by one of the opponents' trees.
        const auto* driver = opponent.Owner().GetComponent<PlayerAIScript>();
        ASSERT_NE(driver, nullptr);
        // Which tree an opponent gets is left open, as long as it comes from the rules' own list.
        EXPECT_NE(std::find(rules->AIBehaviourList.begin(), rules->AIBehaviourList.end(),
                            driver->BehaviourTree->tree),
                  rules->AIBehaviourList.end());
        EXPECT_TRUE(driver->BehaviourTree->IsRunning());
        // The opponents carry equipment of the user's rarity that the versus mode allows.
        ASSERT_NE(opponent.EquippedWeapon.Get(), nullptr);
        EXPECT_EQ(opponent.EquippedWeapon->Quality, Rarity::Common);
        EXPECT_EQ(opponent.EquippedWeapon->Type, ItemType::Damage);
        EXPECT_TRUE(opponent.EquippedWeapon->AllowedInPVP);
    }
    // The intro starts the engines two seconds in and the match a second later (within a frame).
    EXPECT_EQ(ui->Count("PlayPVPIntro"), 1);
    ASSERT_EQ(ui->intro->beats.size(), 2u);
    EXPECT_EQ(ui->intro->beats[0].first, "StartAllEngine");
    // Measured from the moment the intro was played. A beat can only fire on a frame, hence the
    // margin of one and a half frames.
    EXPECT_NEAR(ui->intro->beats[0].second - ui->introPlayedAt, 2.0, 1.5 * frameSeconds_);
    EXPECT_EQ(ui->intro->beats[1].first, "StartPVPMatch");
    EXPECT_NEAR(ui->intro->beats[1].second - ui->introPlayedAt, 3.0, 1.5 * frameSeconds_);
}

TEST_F(VersusMatchTest, OpponentLevelsFollowTheUsersEquipment) {
    struct Case {
        const char* name;
        int weaponLevel;
        int carLevel;
        int minWeapon, maxWeapon, minCar, maxCar;
    };
    // Weapons range from 3 below to 2 above the user's level, so 10 gives 7 to 12, and level 1
    // gives 1 to 3 because the lower end stops at 1. A car at 5 follows the same rule with 2 to 7.
    // When the weapon is 7 levels ahead of the car instead of 5, the cars' range rises to 12 to
    // 17.
    for (const Case& c :
         {Case{"weapon far ahead of the car", 10, 3, 7, 12, 12, 17},
          Case{"weapon not far enough ahead", 10, 5, 7, 12, 2, 7}, Case{"lowest weapon", 1, 1, 1, 3, 1, 3}}) {
        SCOPED_TRACE(c.name);
        // Must come before Play, since the opponents' levels are settled while the match is set
        // up.
        Equip(c.weaponLevel, c.carLevel);
        Play();
        // Starts at 1 because the car at 0 is the user's, which keeps its own levels.
        for (std::size_t i = 1; i < spawner->enemyList.size(); ++i) {
            const NewPlayerCar& opponent = CarAt(i);
            EXPECT_GE(opponent.EquippedWeaponLevel, c.minWeapon);
            EXPECT_LE(opponent.EquippedWeaponLevel, c.maxWeapon);
            EXPECT_GE(opponent.EquippedCarLevel, c.minCar);
            EXPECT_LE(opponent.EquippedCarLevel, c.maxCar);
            // The level in the ranking row is the weapon's, not the car's.
            EXPECT_EQ(rules->Players[i].PlayerLvl, opponent.EquippedWeaponLevel);
        }
        for (const engine::Ref<NewCarClass>& car : spawner->enemyList) {
            // A car's parent, where it has one, is the object that stands for the whole player, so
            // it is destroyed rather than the car alone.
            engine::Destroy(car->Owner().Parent() != nullptr ? *car->Owner().Parent() : car->Owner());
        }
        engine::Destroy(match->Owner());
        RunFor(frameSeconds_);
    }
}

TEST_F(VersusMatchTest, EquipmentIsDrawnOfTheUsersRarityAmongWhatTheVersusModeAllows) {
    struct Case {
        const char* userItem;
        std::vector<std::string> drawn;  // every item the draws may give; none: no armour
    };
    // One started match serves all the cases, as the draws are called directly and take the user's
    // item as an argument.
    Start();
    for (const Case& c :
         {Case{"Weapons/FastMachineGun", {"Damage_Common_FastMachineGun", "Damage_Common_SlowMachineGun"}},
          Case{"Weapons/TwinGun", {"Damage_Uncommon_ScatterGun", "Damage_Uncommon_TwinGun"}},
          Case{"Weapons/Laser", {"Damage_Rare_HomingLauncher", "Damage_Rare_Laser"}},
          Case{"Armors/BasicArmor", {"Armor_Common_BasicArmor"}},
          Case{"Armors/MirrorArmor", {}},  // the only uncommon armour is kept out of versus
          Case{"Armors/BastionArmor", {"Armor_Rare_BastionArmor"}}}) {
        SCOPED_TRACE(c.userItem);
        const Item* user = content_->FindAsset<Item>(c.userItem);
        std::vector<std::string> seen;
        // Repeated so that every eligible item turns up. With two items drawn evenly, the chance
        // that one is missing after twenty draws is 2 in 2^20, about one in half a million.
        for (int draw = 0; draw < 20; ++draw) {
            const Item* item =
                user->Type == ItemType::Damage ? rules->GetRandomWeapon(user) : rules->GetRandomArmor(user);
            // A null draw is left out, so an armour rarity with nothing allowed ends with an empty
            // list, as its case expects.
            if (item != nullptr && std::find(seen.begin(), seen.end(), item->ID) == seen.end()) {
                seen.push_back(item->ID);
            }
        }
        // The draws come in random order, so the expected lists in the table have to be in
        // alphabetical order.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.drawn);
    }
}

TEST_F(VersusMatchTest, AnEquipmentDrawWithNothingEligibleEndsWithItsFallback) {
    Drops onlyWeapons;  // no armour at all, and a common list without an allowed weapon
    Item blocked;
    blocked.Type = ItemType::Damage;
    blocked.AllowedInPVP = false;
    // The one item is of the right type but not allowed in versus, so the weapon draw has to
    // reject it rather than find an empty list.
    onlyWeapons.CommonItems = {&blocked};
    statics_.catalogue = &onlyWeapons;
    Start();
    Item userWeapon;
    userWeapon.Type = ItemType::Damage;
    Item userArmor;
    engine::LogCapture log;
    // The two fallbacks differ: a weapon draw returns the user's own weapon, an armour draw
    // returns null, and the opponent goes without.
    EXPECT_EQ(rules->GetRandomWeapon(&userWeapon), &userWeapon);
    EXPECT_EQ(rules->GetRandomArmor(&userArmor), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Didnt find any appropriate weapon To get"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Didnt find any appropriate Armor To get"));
    Drops empty;
    // Swapped after Start, which works because the rules look at the current catalogue when they
    // draw. With no items at all the results are the same.
    statics_.catalogue = &empty;
    EXPECT_EQ(rules->GetRandomWeapon(&userWeapon), &userWeapon);
    EXPECT_EQ(rules->GetRandomArmor(&userArmor), nullptr);
}

TEST_F(VersusMatchTest, BadOpponentRecordsLeaveThatOpponentOut) {
    struct Case {
        const char* name;
        std::vector<PvPPlayerInfo> records;
        std::vector<std::string> opponents;
        const char* error;
    };
    // Records are numbered from 0 in the messages, so with two of them it is record 2 that is
    // reported. In the second case the middle record asks for car 9, and only that opponent is
    // dropped.
    for (const Case& c : {Case{"two records", {{"P", 0, 1}, {"Q", 1, 1}}, {"P", "Q"}, "no opponent record 2"},
                          Case{"car outside the catalogue",
                               {{"P", 0, 1}, {"Q", 9, 1}, {"R", 1, 1}},
                               {"P", "R"},
                               "opponent record 1 (\"Q\") names car 9"}}) {
        SCOPED_TRACE(c.name);
        stage_.PvPPlayerList = c.records;
        // Opened before Play, because the errors are logged during set-up.
        engine::LogCapture log;
        Play();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        std::vector<std::string> spawned;
        // The lists must have the same length, since the rules use one index for the row and the
        // car. Here both hold three: the user and two opponents.
        ASSERT_EQ(rules->Players.size(), spawner->enemyList.size());
        for (std::size_t i = 1; i < spawner->enemyList.size(); ++i) {
            spawned.push_back(CarAt(i).Owner().Name());
            EXPECT_EQ(rules->Players[i].PlayerName, spawned.back()) << "row and car out of step";
            // The layer follows the place in the list, not the record: with Q left out, R is car 2
            // and gets layer 18, so no gap is left.
            EXPECT_EQ(CarAt(i).Owner().Layer(), 16 + static_cast<int>(i));
        }
        EXPECT_EQ(spawned, c.opponents);
        engine::Destroy(match->Owner());
        RunFor(frameSeconds_);
    }
}

}  // namespace
}  // namespace modes::testing
