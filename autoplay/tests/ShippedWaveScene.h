#pragma once
// The shipped wave scene as the start-up leaves it: the whole pack's assets and templates, the wave
// and menu scenes, a stepped 1/30 s clock and the game statics holding the pack's cars, drops and
// first stage. Each test adds the profile records and services its run needs.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "interfaces/modes/StageScriptable.h"
#include "menus/MenusContent.h"
#include "profile/GameStatics.h"
#include "testkit/GameScene.h"

namespace autoplay::testing {

class ShippedWaveSceneTest : public testkit::GameSceneTest {
protected:
    static constexpr int kWaveScene = 2;  // in the shipped build list
    static constexpr int kFps = 30;

    ShippedWaveSceneTest()
        : GameSceneTest(RegisterMenusContent,
                        {"assets", "templates", "scenes/GameScene.json", "scenes/MainMenu.json"},
                        1.0 / kFps) {}

    void SetUp() override {
        GameSceneTest::SetUp();
        statics_.CarsSciptable = content_->FindAsset<CarsData>("Catalogues/CarsData");
        statics_.DropsScriptable = content_->FindAsset<Drops>("Items/Drops");
        statics_.StageScriptables = {content_->FindAsset<StageScriptable>("Stages/Stage1")};
        ASSERT_TRUE(statics_.StageScriptables.front());
    }

    GameStatics& statics_ = engine::SceneObject::Create("GameStatics").AddComponent<GameStatics>();
};

}  // namespace autoplay::testing
