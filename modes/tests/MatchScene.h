#pragma once
// The scene of the match manager's tests: the game pack's car, made of the test car's template, and a
// gun to arm it, the menu scene to go back to, an engine on a fixed clock, and game statics whose
// profile has both equipped, so that every match manager that starts can spawn the user's car.

#include <string>
#include <utility>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "modes/ModesContent.h"
#include "testkit/GameScene.h"
#include "testkit/StandInStatics.h"

namespace modes::testing {

class MatchSceneTest : public testkit::GameSceneTest {
protected:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    // The pack's folders above, and `more` of them.
    explicit MatchSceneTest(std::vector<std::string> more = {})
        : GameSceneTest(RegisterModesContent, Folders(std::move(more)), kFrameSeconds) {}

    void SetUp() override {
        GameSceneTest::SetUp();
        car_ = content_->FindAsset<CarStatsScriptable>("Cars/LaraCar");
        car_->carTemplate = Template("Cars/TestCar");
        statics_.cars.emplace(car_->ID, car_);
        Item* gun = content_->FindAsset<Item>("Weapons/FastMachineGun");
        statics_.owned.emplace(gun->ID, IGameStatics::InventoryItem{gun, 3});
        statics_.equipped = {car_->ID, gun->ID, "Armor_None"};
    }

    static std::vector<std::string> Folders(std::vector<std::string> more) {
        std::vector<std::string> folders{"templates/Cars/TestCar.json",
                                         "templates/Effects",
                                         "templates/Weapons",
                                         "templates/Bullets",
                                         "templates/Explosions",
                                         "templates/Audio",
                                         "templates/Specials",
                                         "templates/Cameras",
                                         "assets/Vehicles",
                                         "assets/Armors",
                                         "assets/Powerups",
                                         "assets/Weapons",
                                         "assets/Cars",
                                         "assets/Explosions",
                                         "assets/Audio",
                                         "assets/Specials",
                                         "assets/Camera",
                                         "scenes/MainMenu.json"};
        folders.insert(folders.end(), more.begin(), more.end());
        return folders;
    }

    CarStatsScriptable* car_ = nullptr;
    testkit::StandInStatics& statics_ =
        engine::SceneObject::Create("GameStatics").AddComponent<testkit::StandInStatics>();
};

}  // namespace modes::testing
