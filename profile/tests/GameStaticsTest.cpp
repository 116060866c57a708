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

}  // namespace
