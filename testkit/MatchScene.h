#pragma once
// The scene of the match manager's tests: the game pack's car, made of the test car's template, and a
// gun to arm it, the menu scene to go back to, an engine on a fixed clock, and game statics whose
// profile has both equipped, so that every match manager that starts can spawn the user's car.
//
// Header only, for the tests of modes and the libraries above it, which link modes.

#include <string>
#include <utility>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "modes/ModesContent.h"
#include "testkit/GameScene.h"
#include "testkit/PackLoading.h"
#include "testkit/StandInStatics.h"

namespace testkit {

class MatchSceneTest : public GameSceneTest {
protected:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    // The car's folders of the pack, an empty menu scene to leave for, and `more` of them, with the
    // types of `registration` (a higher library's test registers its own).
    explicit MatchSceneTest(std::vector<std::string> more = {},
                            Registration registration = RegisterModesContent)
        : GameSceneTest(registration, CarFoldersAnd(WithMenuScene(std::move(more))), kFrameSeconds,
                        PackWithEmptyScene("MainMenu")) {}

    static std::vector<std::string> WithMenuScene(std::vector<std::string> folders) {
        folders.emplace_back("scenes/MainMenu.json");
        return folders;
    }

    void SetUp() override {
        GameSceneTest::SetUp();
        car_ = content_->FindAsset<CarStatsScriptable>("Cars/LaraCar");
        car_->carTemplate = Template("Cars/TestCar");
        statics_.cars.emplace(car_->ID, car_);
        Item* gun = content_->FindAsset<Item>("Weapons/FastMachineGun");
        statics_.owned.emplace(gun->ID, IGameStatics::InventoryItem{gun, 3});
        statics_.equipped = {car_->ID, gun->ID, "Armor_None"};
    }

    CarStatsScriptable* car_ = nullptr;
    StandInStatics& statics_ = engine::SceneObject::Create("GameStatics").AddComponent<StandInStatics>();
};

}  // namespace testkit
