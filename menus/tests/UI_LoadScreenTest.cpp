#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "menus/UI_LoadScreen.h"

namespace {

constexpr double kFrame = 0.02;

// A curtain in the menu scene, its panel and picture under it, set up before it wakes as a scene's is.
class UI_LoadScreenTest : public ::testing::Test {
protected:
    UI_LoadScreenTest() {
        engine.SetActiveScene(engine.CreateScene("MainMenu"));
        engine::SceneObject& root = engine::SceneObject::Create("LoadScreen");
        root.SetActive(false);
        panel = &engine::SceneObject::Create("LoadingPanel", &root);
        sticker = &engine::SceneObject::Create("Sticker", panel).AddComponent<engine::Image>();
        curtain = &root.AddComponent<UI_LoadScreen>();
        curtain->LoadingPanel = *panel;
        curtain->Sticker = *sticker;
        curtain->CarSticker = "Car";
        curtain->CamelSticker = "Camel";
        root.SetActive(true);
        engine.RunFrames(1);
    }

    engine::Engine engine{std::make_unique<engine::FixedClock>(kFrame)};
    engine::SceneObject* panel = nullptr;
    engine::Image* sticker = nullptr;
    UI_LoadScreen* curtain = nullptr;
};

TEST_F(UI_LoadScreenTest, ComesDownRunsTheLoadAndLiftsOnlyForTheGamesScenes) {
    ASSERT_FALSE(panel->ActiveSelf()) << "the curtain starts hidden";
    struct Case {
        std::string leaving;
        std::string loaded;
        std::string sticker;
        bool lifts;
    };
    for (const Case& c :
         {Case{"GameScene", "MainMenu", "Car", true}, Case{"TutorialScene", "MainMenu", "Car", true},
          Case{"MainMenu", "PVPScene", "Camel", true}, Case{"MainMenu", "SplashScreen", "Camel", false}}) {
        SCOPED_TRACE(c.leaving + " to " + c.loaded);
        engine::Scene& from = engine.CreateScene(c.leaving);
        engine.SetActiveScene(from);
        int loads = 0;
        curtain->ShowLoading([&loads] { ++loads; });
        engine.RunFrames(2);
        EXPECT_EQ(loads, 1);
        EXPECT_TRUE(curtain->IsLoading);
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_EQ(sticker->sprite, c.sticker);

        curtain->HideOnLoad(engine.CreateScene(c.loaded));
        EXPECT_FALSE(curtain->IsLoading) << "any scene's load ends the loading";
        engine.RunFor(2.4);
        EXPECT_TRUE(panel->ActiveSelf()) << "the exit takes 2.5 s";
        engine.RunFor(0.2);
        EXPECT_EQ(panel->ActiveSelf(), !c.lifts);
    }
}

TEST_F(UI_LoadScreenTest, ASecondChangeWaitsForTheCurtainToLeave) {
    curtain->ShowLoading(nullptr);
    engine.RunFrames(2);
    curtain->HideOnLoad(engine.CreateScene("GameScene"));
    int loads = 0;
    curtain->ShowLoading([&loads] { ++loads; });
    engine.RunFor(2.4);
    EXPECT_EQ(loads, 0);
    engine.RunFor(0.2);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(curtain->IsLoading);
}

}  // namespace
