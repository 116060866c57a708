/*
 * Runs GameStatics against the shipped content and checks how it ties the local profile, the
 * catalogues and the running stage's record together. The fixture wakes one copy with its
 * catalogue references filled in; a test then sets a local profile, refreshes the catalogues or
 * credits drops, and reads the results back. Tests that need a match load the wave scene and step
 * it until the match is ready. The local profile, the transaction queue and the device services
 * are shared instances, so what one test leaves in them could reach the next unless it is cleared.
 * The version comparison at the end needs no fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/armor/ArmorScriptable.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/GameManager.h"
#include "online/manager/FirebaseManager.h"
#include "platform/attribution/Attribution.h"
#include "platform/native/NativeDevice.h"
#include "profile/GameStatics.h"
#include "profile/ProfileContent.h"
#include "profile/service/ProfileStageRecords.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"
#include "testkit/GameScene.h"
#include "testkit/TemporaryPreferences.h"

namespace {

constexpr int kGameScene = 2;

// The shipped pack with the splash scene's game statics, as a match finds them after the start-up.
class GameStaticsTest : public testkit::GameSceneTest {
protected:
    GameStaticsTest()
        : GameSceneTest(RegisterProfileContent, {"assets", "templates", "scenes/GameScene.json"},
                        1.0 / 30.0) {}

    // The device services and the local profile outlive a fixture. Without these resets an
    // attribution start from an earlier test would still be listed, and the test that expects
    // exactly one would fail.
    void TearDown() override {
        platform::NativeDevice::Device().Reset();
        platform::Attribution::Device().Reset();
        VXH::VXHProfile::ForgetLocalPlayer();
        GameSceneTest::TearDown();
    }

    // A copy with the splash scene's references, set before it wakes as a loaded scene's are.
    GameStatics& Woken() {
        // Each call makes another object: the fixture's own copy is the first, and a test that
        // calls this again gets a later one.
        engine::SceneObject& object = engine::SceneObject::Create("GameStatics");
        object.SetActive(false);
        GameStatics& statics = object.AddComponent<GameStatics>();
        statics.CarsSciptable = content_->FindAsset<CarsData>("Catalogues/CarsData");
        statics.DropsScriptable = content_->FindAsset<Drops>("Items/Drops");
        statics.InventoryScriptable = content_->FindAsset<Inventory>("Catalogues/Inventory");
        statics.AiNamesTxtFile = content_->FindAsset<TextAsset>("Names/AiNames");
        object.SetActive(true);
        return statics;
    }

    testkit::TemporaryPreferences device_{"game-statics"};  // the match's levelling reads the device
    // Members are initialised in the order they are declared, so the copy wakes during the
    // fixture's construction, once the base has the content and device_ has set up the temporary
    // preferences.
    GameStatics& statics_ = Woken();
};

TEST_F(GameStaticsTest, TheShippedWaveSceneSpawnsTheNewPlayersCarWithItsEquipment) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kGameScene), nullptr);
    // The manager can exist before its car does, so both are waited for; the car is dereferenced
    // right after this.
    ASSERT_TRUE(RunUntil([] { return IGameManager::Instance() && IGameManager::Instance()->UserCar; }, 90));

    const NewPlayerCar& car = *IGameManager::Instance()->UserCar;
    // Compared by address: the car must hold the pack's own assets, and an equal copy would not
    // do.
    EXPECT_EQ(car.EquippedCar.Get(), content_->FindAsset<CarStatsScriptable>("Cars/LaraCar"));
    EXPECT_EQ(car.EquippedWeapon.Get(), content_->FindAsset<WeaponScriptable>("Weapons/FastMachineGun"));
    EXPECT_EQ(car.EquippedArmor.Get(), content_->FindAsset<ArmorScriptable>("Armors/BasicArmor"));
    EXPECT_NE(ISpawnManager::OfMatch(), nullptr);
    // The stage's drops answer the drop requests into the wave mode's pickup pools.
    const auto* pools = dynamic_cast<const PVEPoolingManager*>(PoolingManager::OfMatch());
    ASSERT_NE(pools, nullptr);
    EXPECT_TRUE(pools->GoldDropPooler && pools->HealthDropPooler && pools->ItemDropPooler);
    EXPECT_TRUE(pools->damageTextPooler) << "the scene's own pools still reach the drops' manager";
    EXPECT_NE(IGameManager::Instance()->StageDrops(), nullptr);
    // Exactly one listener, since a second would answer each enemy's death with another drop.
    EXPECT_EQ(IDropStats::OnEnemyDeathDrop.Count(), 1u);
    IGameManager::Instance()->StageDrops()->DropGold({3.0f, 0.0f, 0.0f}, 1);
    // A pool also holds stacks that are not in use, so only those whose object is active are
    // counted. One stack was asked for, and one must be out.
    const auto out = std::count_if(pools->GoldDropPooler->PooledObjects.begin(),
                                   pools->GoldDropPooler->PooledObjects.end(),
                                   [](const auto& stack) { return stack && stack->Owner().ActiveSelf(); });
    EXPECT_EQ(out, 1) << "the shipped gold stack comes out of its pool";
}

// The fixture's copy has run its start before the body begins. A second copy is then woken, and
// must leave the device, the attribution service and the first copy's names as they were.
TEST_F(GameStaticsTest, OnlyTheOneCopyRunsTheStart) {
    EXPECT_TRUE(platform::NativeDevice::Device().ScreenNeverSleeps());
    const platform::ServiceSettings* settings =
        Brackwyn::OnlineManager::FirebaseManager::Startup().Settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(platform::Attribution::Device().Starts(),
              std::vector<std::string>{settings->attributionAppToken});
    // The versus lobby draws from every name, so the shipped list has no empty one.
    ASSERT_GE(statics_.Names.size(), 2u);
    EXPECT_EQ(std::count(statics_.Names.begin(), statics_.Names.end(), std::string()), 0);

    // Clears the screen setting, so that finding it on again could only be the later copy's doing.
    // Attribution is left as it is, and its one start must still be the only one at the end.
    platform::NativeDevice::Device().Reset();
    const std::vector<std::string> names = statics_.Names;
    const GameStatics& later = Woken();
    EXPECT_FALSE(platform::NativeDevice::Device().ScreenNeverSleeps()) << "a later copy runs no start";
    EXPECT_TRUE(later.Names.empty());
    EXPECT_EQ(statics_.Names, names);
    EXPECT_EQ(platform::Attribution::Device().Starts().size(), 1u);
}

TEST_F(GameStaticsTest, ReadsANameBetweenEveryCommaAndLineBreak) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // Every separator ends a name, even with nothing before it, so n separators add n + 1 names:
    // "a,,b" has two and adds three, the middle one empty. A carriage return is no separator and
    // stays on the end of its name.
    for (const Case& c : {
             Case{"Rami,Nour\nHuda", {"Rami", "Nour", "Huda"}},
             Case{"Rami,,Nour", {"Rami", "", "Nour"}},
             Case{"Rami\n", {"Rami", ""}},
             Case{"Rami\r\nNour", {"Rami\r", "Nour"}},
             Case{"", {""}},
         }) {
        TextAsset asset;
        asset.text = c.text;
        // Replaces the names read at wake-up with a single known one, which shows that reading
        // adds to the list and does not clear it.
        statics_.Names = {"Earlier"};
        statics_.ReadCSV(asset);
        std::vector<std::string> expected = {"Earlier"};
        expected.insert(expected.end(), c.names.begin(), c.names.end());
        EXPECT_EQ(statics_.Names, expected) << c.text;
    }
}

// The item of that id, as the shipped catalogue has it.
const Item* CatalogueItem(const GameStatics& statics, std::string_view id) {
    return statics.DropsScriptable->GetItem(id);
}

// Each pair is an amount and then the level it is held at: {2, 3} means two pieces at level 3,
// which is why ReturnAmount(3) gives 2 further down.
VXH::InventorySlotData Entry(std::string id, std::vector<VXH::InventorySlot::ItemAmount> amounts) {
    return {std::move(id), std::move(amounts)};
}

TEST_F(GameStaticsTest, TheRefreshMirrorsTheProfileIntoTheInventoryAndTheOwnedCars) {
    Inventory& inventory = *statics_.InventoryScriptable;
    CarsData& cars = *statics_.CarsSciptable;
    // A refresh writes the level into the shared asset itself, so this one reference sees 1 before
    // any profile, 4 after the first and 1 again after the bare one.
    CarStatsScriptable& lara = *content_->FindAsset<CarStatsScriptable>("Cars/LaraCar");
    ASSERT_EQ(cars.OwnedCars.size(), 1u) << "before any profile, the first car is owned";
    EXPECT_EQ(cars.OwnedCars[0].ID, "LaraCar");
    EXPECT_EQ(lara.level, 1);

    statics_.RefreshScriptables();  // no profile: nothing to mirror
    EXPECT_TRUE(inventory.Container.empty());

    VXH::CollectiveProfile player;
    VXH::ProfileStats& stats = player.ProfileStats;
    stats.XP = 250;
    stats.Inventory = {Entry("Damage_Common_FastMachineGun", {{1, 1}, {2, 3}}),
                       Entry("Damage_Retired_Gun", {{1, 1}}), Entry("Armor_Common_BasicArmor", {{1, 2}}),
                       Entry("Resource_Common_Car", {{7, 0}})};
    stats.EquippedWeapon = VXH::EquippedItemData("Damage_Common_FastMachineGun", 3);
    stats.EquippedArmor = VXH::EquippedItemData("Armor_Common_BasicArmor", 2);
    stats.OwnedCars = {{"LaraCar", 4}};
    VXH::VXHProfile::SetLocalPlayer(player);
    statics_.RefreshScriptables();

    ASSERT_EQ(inventory.Container.size(), 3u) << "an id the catalogue lacks gets no slot";
    EXPECT_EQ(VXH::VXHProfile::LocalPlayer()->ProfileStats.Inventory.size(), 4u) << "the profile keeps it";
    // The slots keep the profile's order with the retired gun left out, so the armour, third in
    // the profile, is at index 1 here.
    const std::string ids[] = {"Damage_Common_FastMachineGun", "Armor_Common_BasicArmor",
                               "Resource_Common_Car"};
    for (std::size_t i = 0; i < 3; ++i) {
        const VXH::InventorySlot& slot = inventory.Container[i];
        EXPECT_EQ(slot.ID, ids[i]);
        ASSERT_EQ(slot.item, CatalogueItem(statics_, ids[i])) << ids[i];
        EXPECT_EQ(slot.ItemName, slot.item->itemName);
    }
    EXPECT_EQ(inventory.Container[0].ReturnAmount(3), 2);
    EXPECT_EQ(inventory.Container[2].ReturnAmount(0), 7);
    EXPECT_EQ(inventory.TotalXP, 250);
    // The equipped entry decides the selected level: the gun is held at level 1 as well, and that
    // amount even comes first, yet 3 is selected.
    EXPECT_EQ(inventory.FindItem("Damage_Common_FastMachineGun")->SelectedLevel, 3);
    EXPECT_EQ(inventory.FindItem("Armor_Common_BasicArmor")->SelectedLevel, 2);
    EXPECT_EQ(lara.level, 4);
    EXPECT_TRUE(cars.IsPurchased("LaraCar"));

    // A profile loaded anew with no weapon, no car and an armour it does not hold: every slot and
    // level is rebuilt, and the armour's level reaches no other item.
    VXH::CollectiveProfile bare;
    bare.ProfileStats.Inventory = {Entry("Damage_Common_FastMachineGun", {{1, 1}})};
    bare.ProfileStats.EquippedArmor = VXH::EquippedItemData("Armor_Rare_BastionArmor", 6);
    VXH::VXHProfile::SetLocalPlayer(bare);
    statics_.RefreshScriptables();
    ASSERT_EQ(inventory.Container.size(), 1u);
    // With no weapon equipped the gun goes back to level 1. A 3 would be left over from the
    // earlier refresh, and a 6 would be the armour's level put on the wrong item.
    EXPECT_EQ(inventory.Container[0].SelectedLevel, 1);
    EXPECT_EQ(inventory.TotalXP, 0);
    EXPECT_FALSE(cars.IsPurchased("LaraCar"));
    EXPECT_EQ(lara.level, 1);
}

TEST_F(GameStaticsTest, ANewPlayersHoldingsAreAllInTheCatalogue) {
    VXH::CollectiveProfile player;
    player.ProfileStats.InitStats();
    VXH::VXHProfile::SetLocalPlayer(player);
    statics_.RefreshScriptables();

    Inventory& inventory = *statics_.InventoryScriptable;
    // A refresh gives no slot to an id the catalogue lacks, so equal sizes mean that every
    // starting holding found its item.
    ASSERT_EQ(inventory.Container.size(), player.ProfileStats.Inventory.size());
    // The catalogue's resources, in the order car, weapon, shield, each picked up at the level the
    // new player holds it.
    const Drops& catalogue = *statics_.DropsScriptable;
    ASSERT_EQ(catalogue.Resources.size(), 3u);
    for (const VXH::InventorySlot& slot : inventory.Container) {
        if (slot.item->Type == ItemType::Resource) {
            EXPECT_EQ(slot.Amount.front().Level, slot.item->Level) << slot.ID;
        }
    }
    EXPECT_EQ(inventory.FindItem("Resource_Common_Car")->item, catalogue.Resources[0].Get());
    EXPECT_EQ(inventory.FindItem("Resource_Common_Damage")->item, catalogue.Resources[1].Get());
}

TEST_F(GameStaticsTest, TheMatchsDeveloperActionsFillTheLocalWalletWithoutATransaction) {
    VXH::CollectiveProfile player;
    player.ProfileStats.Gold = 100;
    VXH::VXHProfile::SetLocalPlayer(player);
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kGameScene), nullptr);
    ASSERT_TRUE(RunUntil([] { return IGameManager::Instance() != nullptr; }, 30));

    EXPECT_TRUE(IGameManager::Instance()->CallOperation("AddFiveKGold"));
    EXPECT_TRUE(IGameManager::Instance()->CallOperation("AddFiveKGems"));
    // 100 gold at the start and 5000 added make 5100; the gems were left at their default and end
    // at 5000.
    EXPECT_EQ(VXH::VXHProfile::LocalPlayer()->ProfileStats.Gold, 5100);
    EXPECT_EQ(VXH::VXHProfile::LocalPlayer()->ProfileStats.Gems, 5000);
}

TEST_F(GameStaticsTest, LooksUpTheCatalogues) {
    EXPECT_EQ(statics_.FindCarInOriginal("LaraCar"), content_->FindAsset<CarStatsScriptable>("Cars/LaraCar"));
    // A stale id still drives: the first car of the catalogue.
    EXPECT_EQ(statics_.FindCarInOriginal("NoSuchCar"),
              content_->FindAsset<CarStatsScriptable>("Cars/LaraCar"));

    const IGameStatics::InventoryItem gun = statics_.FindItem("Damage_Common_FastMachineGun");
    EXPECT_EQ(gun.item, content_->FindAsset<Item>("Weapons/FastMachineGun"));
    EXPECT_EQ(gun.SelectedLevel, 1);
    // Unlike the car lookup, this one does not fall back to a first entry: the item pointer is
    // null, and a caller has to test it before use.
    EXPECT_EQ(statics_.FindItem("Armor_None").item, nullptr);
}

// How many pieces the local profile holds of the item of that id at that level.
int Held(const VXH::ProfileStats& stats, const std::string& id, int level) {
    // Gives the first amount that matches both id and level, not a sum. Two credits of the same
    // item at one level must therefore have been added into a single amount for the loot test to
    // pass.
    for (const VXH::InventorySlotData& slot : stats.Inventory) {
        for (const VXH::InventorySlot::ItemAmount& amount : slot.Amount) {
            if (slot.ID == id && amount.Level == level) {
                return amount.Amount;
            }
        }
    }
    return 0;
}

TEST_F(GameStaticsTest, TheRunsLootReachesTheLocalProfileAndTheRunsRecordAlike) {
    // The queue is a single instance shared between tests, so it is dropped before the run, to
    // start from an empty record, and again at the end.
    VXH::TransactionManager::Forget();
    VXH::CollectiveProfile player;
    player.ProfileStats.Missions = VXH::ProfileMissions{};
    player.ProfileStats.Missions->ActiveMissions = {{"Kill_Enemies", false, false, 0, 10},
                                                    {"Collect_Gold", false, false, 2, 50}};
    VXH::VXHProfile::SetLocalPlayer(player);
    // A reference into the live profile, so the checks at the end see the credited values, while
    // goldBefore is a copy taken ahead of the drops.
    const VXH::ProfileStats& stats = VXH::VXHProfile::LocalPlayer()->ProfileStats;
    const int goldBefore = stats.Gold;
    const Item& scrap = *content_->FindAsset<Item>("Items/Resources/Scrap");
    const Item& gun = *content_->FindAsset<Item>("Weapons/Shotgun");
    constexpr int kResourceModifier = 3;  // the stage's: a resource drop is worth this many

    statics_.CreditDroppedItem(scrap, kResourceModifier);
    statics_.CreditDroppedItem(gun, 1);
    statics_.CreditDroppedItem(scrap, kResourceModifier);
    statics_.CreditDroppedGold(statics_.GoldStackAmount());
    statics_.CreditDroppedGold(statics_.GoldStackAmount());
    statics_.RecordDroppedHeart();
    statics_.AddMissionTracker("Collect_Gold", 5.9f);

    VXH::TransactionManager& queue = VXH::TransactionManager::Instance();
    ASSERT_TRUE(queue.CurrentStageTransaction);
    const VXH::FinishStageTransaction& run = *queue.CurrentStageTransaction;
    EXPECT_EQ(run.ItemIDs, (std::vector<std::string>{scrap.ID, gun.ID, scrap.ID})) << "one id a drop";
    // The server credits a resource entry the stage's modifier times, anything else once: the stored
    // profile then holds what the local one does.
    const auto entries = [&run](const Item& item) {
        return static_cast<int>(std::count(run.ItemIDs.begin(), run.ItemIDs.end(), item.ID));
    };
    // The two scrap entries at a modifier of 3 make 6 pieces held, and the gun's one entry makes
    // 1.
    EXPECT_EQ(Held(stats, scrap.ID, scrap.Level), entries(scrap) * kResourceModifier);
    EXPECT_EQ(Held(stats, gun.ID, gun.Level), entries(gun));
    EXPECT_EQ(run.Gold, 2 * statics_.GoldStackAmount());
    EXPECT_EQ(stats.Gold - goldBefore, run.Gold);
    EXPECT_EQ(run.Hearts, 1);
    // The tracker stood at 2 and the call adds 5 of the 5.9, which makes 7; rounding would give 8.
    // The two gold credits above do not move it, although the mission is about gold.
    EXPECT_EQ(stats.Missions->ActiveMissions[1].Tracker, 7) << "the whole part of the amount";
    EXPECT_EQ(stats.Missions->ActiveMissions[0].Tracker, 0);
    // Mission progress is queued as a transaction of its own, beside the run's record. The list
    // must be known to hold something before back() may be called.
    ASSERT_FALSE(queue.Transactions.empty());
    EXPECT_EQ(queue.Transactions.back().Type, VXH::Transaction::TransactionType::UpdateMissionTracker);
    VXH::TransactionManager::Forget();
}

// A seeded run of the shipped wave scene whose enemies die as they come: the gold and experience the
// stage's numbers give the kills in the run's record are what the local profile and the record were
// credited with, and what the run counted.
TEST_F(GameStaticsTest, ASeededRunsGoldAndExperienceFollowFromTheKillsInItsRecord) {
    VXH::TransactionManager::Forget();
    VXH::CollectiveProfile player;
    // Tutorial stages count from 0, so the count itself lies past the last of them.
    player.ProfileStats.ActiveTutorialStage = VXH::ProfileStageRecords::kTutorialStagesCount;
    player.ProfileStats.Stages = {VXH::StageData("Stage1", 0)};
    VXH::VXHProfile::SetLocalPlayer(player);
    VXH::ProfileStageRecords records;
    IStageRecords::Install(&records);
    // Three separate random sources, all seeded before the scene loads so that the draws from then
    // on start from the same point in every run.
    IGameStatics::SeedGameplayRandom(11);
    IGameStatics::SeedLootRandom(11);
    engine::Random::Seed(11);
    statics_.StageScriptables = {content_->FindAsset<StageScriptable>("Stages/Stage1")};
    const int goldBefore = VXH::VXHProfile::LocalPlayer()->ProfileStats.Gold;

    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kGameScene), nullptr);
    // An entry of the record stands for Count kills, so the counts are summed rather than the
    // entries numbered. Until there is a record the answer is 0.
    const auto killed = [] {
        const VXH::TransactionManager& queue = VXH::TransactionManager::Instance();
        int kills = 0;
        if (queue.CurrentStageTransaction) {
            for (const VXH::FinishStageTransaction::Enemy& kill : queue.CurrentStageTransaction->Enemies) {
                kills += kill.Count;
            }
        }
        return kills;
    };
    // Walks by index and reads the size again on each pass, because a kill may change the list and
    // would then invalidate an iterator. Null entries and enemies already dead are passed over;
    // one missed through a shift in the list gets its turn at the next call.
    const auto killListed = [] {
        if (ISpawnManager* spawner = ISpawnManager::OfMatch()) {
            for (std::size_t i = 0; i < spawner->enemyList.size(); ++i) {
                NewCarClass* enemy = spawner->enemyList[i].Get();
                if (enemy != nullptr && !enemy->Dead()) {
                    enemy->KillCharacter();
                }
            }
        }
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition also does the work: each time it is asked, it kills whatever is listed
            // and then counts. One pass can kill several, so the run may end above six, and the
            // sums below take the counts from the record for that reason.
            if (IGameManager::MatchStarted()) {
                killListed();
            }
            return killed() >= 6;
        },
        30 * 60));

    const auto* match = dynamic_cast<const GameManager*>(IGameManager::Instance());
    ASSERT_NE(match, nullptr);
    const StageScriptable& stage = *match->CurrentStage();
    const VXH::FinishStageTransaction& run = *VXH::TransactionManager::Instance().CurrentStageTransaction;
    int gold = 0;
    int experience = 0;
    for (const VXH::FinishStageTransaction::Enemy& kill : run.Enemies) {
        // Extra spawns are listed in the record but add neither gold nor experience to the
        // expected sums, so a run that credited them would fail the checks below.
        if (kill.Type == EnemyCategory::ExtraSpawn) {
            continue;
        }
        // Whatever is neither a mini boss nor a boss is reckoned at the normal wave's numbers.
        const WaveKind kind = kill.Type == EnemyCategory::MiniBoss ? WaveKind::MiniBoss
                              : kill.Type == EnemyCategory::Boss   ? WaveKind::Boss
                                                                   : WaveKind::Normal;
        // Gold goes by stacks and experience by kills. If a kind dropped 2 stacks of 10 gold and
        // gave 5 experience, 4 kills would make 80 gold and 20 experience.
        gold += kill.Count * stage.GoldStacksOf(kind) * statics_.GoldStackAmount();
        experience += kill.Count * stage.ExperienceOf(kind);
    }
    // Without this, a stage that pays nothing would pass the equalities below with zero on both
    // sides.
    EXPECT_GT(gold, 0);
    EXPECT_EQ(run.Gold, gold);
    EXPECT_EQ(VXH::VXHProfile::LocalPlayer()->ProfileStats.Gold - goldBefore, gold);
    EXPECT_EQ(match->CollectedGold, gold);
    EXPECT_EQ(match->localCollectedXP, experience);
    // The installed records object is a local of this test, so the pointer to it is taken back
    // before the object goes out of scope.
    IStageRecords::Install(nullptr);
    VXH::TransactionManager::Forget();
}

TEST(GameStaticsVersionTest, ComparesVersionsNumberByNumberAndAMissingPartRanksBelow) {
    struct Case {
        const char* mine;
        const char* remote;
        bool less;
    };
    // Parts compare as numbers, so 1.0.9 is below 1.0.10 although it sorts after it as text. With
    // equal parts so far, the shorter version is the lesser: 1.2 is below 1.2.0. The last three
    // rows hold a side that does not count as a version, being a lone number, words or five
    // numbers, and the answer is then false, even for 1 against 2.0.
    for (const Case& c : {
             Case{"1.0.9", "1.0.10", true},
             Case{"1.0.10", "1.0.9", false},
             Case{"1.2", "1.2.0", true},
             Case{"1.2.0", "1.2", false},
             Case{"2.1.3.4", "2.1.3.4", false},
             Case{"1.0", "1.0.0.1", true},
             Case{"1", "2.0", false},
             Case{"1.0.0", "not a version", false},
             Case{"1.0.0", "1.0.0.0.1", false},
         }) {
        EXPECT_EQ(GameStatics::IsVersionLess(c.mine, c.remote), c.less) << c.mine << " against " << c.remote;
    }
}

}  // namespace
