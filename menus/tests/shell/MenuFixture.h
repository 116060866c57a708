#pragma once
// The main menu as the game loads it: the game's pack (its match scene left empty, so that leaving
// the menu is cheap), the game statics with the pack's stages and cars, a curtain stand-in that holds
// the scene load until the test lets it run, a device store of the test's own, and a returning
// player's profile. Frames are 1/30 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvents.h"
#include "menus/home/UI_HomeScreen.h"
#include "menus/shell/UI_Navigation.h"
#include "menus/shell/UI_Parent.h"
#include "profile/GameStatics.h"
#include "profile/records/CollectiveProfile.h"
#include "testkit/StandInLoadScreen.h"
#include "testkit/TemporaryPreferences.h"

namespace menus::testing {

class MenuTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30.0;

    MenuTest();
    ~MenuTest() override;

    void SetUp() override { ASSERT_NE(content_, nullptr) << "the pack did not load"; }

    // A player past the tutorial on the first two stages, the first reached wave 7, with the
    // pack's car equipped, 100 gold and 20 gems.
    static VXH::CollectiveProfile ReturningPlayer();

    // Installs `player` and loads the menu scene, then runs its first frame.
    void LoadMenu(const VXH::CollectiveProfile& player = ReturningPlayer());

    void RunFor(double seconds);
    void RunFrames(int frames);

    UI_Parent& Menu() const { return *UI_Parent::instance; }
    UI_Navigation& Navigation() const { return *Menu().Navigation; }
    UI_HomeScreen& Home() const { return *Menu().HomeScreen; }
    VXH::ProfileStats& Stats() const;
    // The object at that path below the menu's root ("Header/Gold").
    engine::SceneObject& Find(const std::string& path) const;
    // A tap on the object: every pointer handler on it takes the click.
    void Tap(engine::SceneObject& object) const;
    void Tap(const std::string& path) const { Tap(Find(path)); }
    // The tab screen of that index.
    engine::SceneObject& TabScreen(int index) const;

    // The build index of the first scene loaded after the menu; -1 while none.
    int loadedScene = -1;

    engine::TypeRegistry registry_;
    testkit::TemporaryPreferences preferences_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;
    GameStatics* statics_ = nullptr;
    testkit::StandInLoadScreen* curtain_ = nullptr;
};

}  // namespace menus::testing
