#include <gtest/gtest.h>

#include "combat/armor/ArmorScriptable.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "profile/GameStatics.h"
#include "profile/ProfileContent.h"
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

    void SetUp() override {
        GameSceneTest::SetUp();
        statics_.CarsSciptable = content_->FindAsset<CarsData>("Catalogues/CarsData");
        statics_.DropsScriptable = content_->FindAsset<Drops>("Items/Drops");
    }

    testkit::TemporaryPreferences device_{"game-statics"};  // the match's levelling reads the device
    GameStatics& statics_ = engine::SceneObject::Create("GameStatics").AddComponent<GameStatics>();
};

TEST_F(GameStaticsTest, TheShippedWaveSceneSpawnsTheNewPlayersCarWithItsEquipment) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kGameScene), nullptr);
    ASSERT_TRUE(RunUntil([] { return IGameManager::Instance() && IGameManager::Instance()->UserCar; }, 90));

    const NewPlayerCar& car = *IGameManager::Instance()->UserCar;
    EXPECT_EQ(car.EquippedCar.Get(), content_->FindAsset<CarStatsScriptable>("Cars/LaraCar"));
    EXPECT_EQ(car.EquippedWeapon.Get(), content_->FindAsset<WeaponScriptable>("Weapons/FastMachineGun"));
    EXPECT_EQ(car.EquippedArmor.Get(), content_->FindAsset<ArmorScriptable>("Armors/BasicArmor"));
    EXPECT_NE(ISpawnManager::OfMatch(), nullptr);
}

TEST_F(GameStaticsTest, LooksUpTheCatalogues) {
    EXPECT_EQ(statics_.FindCarInOriginal("LaraCar"), content_->FindAsset<CarStatsScriptable>("Cars/LaraCar"));
    // A stale id still drives: the first car of the catalogue.
    EXPECT_EQ(statics_.FindCarInOriginal("NoSuchCar"),
              content_->FindAsset<CarStatsScriptable>("Cars/LaraCar"));

    const IGameStatics::InventoryItem gun = statics_.FindItem("Damage_Common_FastMachineGun");
    EXPECT_EQ(gun.item, content_->FindAsset<Item>("Weapons/FastMachineGun"));
    EXPECT_EQ(gun.SelectedLevel, 1);
    EXPECT_EQ(statics_.FindItem("Armor_None").item, nullptr);
}

TEST(GameStaticsVersionTest, ComparesVersionsNumberByNumberAndAMissingPartRanksBelow) {
    struct Case {
        const char* mine;
        const char* remote;
        bool less;
    };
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
