/*
 * Takes the loading curtain and its overlay through showing, loading and hiding, and reads the
 * outcome from the objects' activity, the animators' states, the sticker and the audio history.
 * The fixture builds the whole widget tree and wakes it; the tests then call ShowLoading or
 * ShowOverlay, hand a created scene to HideOnLoad themselves and run game time to just before and
 * just after each expected change. The waits add up within a test, so changing one RunFor moves
 * every check after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "menus/MenusContent.h"
#include "menus/UI_LoadScreen.h"
#include "testkit/GameScene.h"
#include "testkit/TemporaryPreferences.h"

namespace {

constexpr double kFrame = 0.02;

// A curtain in the menu scene with the pack's animators on its panel and overlay and the scene's
// sounds, set up before it wakes as a scene's is.
class UI_LoadScreenTest : public testkit::GameSceneTest {
protected:
    UI_LoadScreenTest()
        : GameSceneTest(RegisterMenusContent, {"assets/Interface", "assets/Audio", "templates/Audio"},
                        kFrame) {
        engine_->SetActiveScene(engine_->CreateScene("MainMenu"));
        Instantiate("Audio/AudioManager");
        engine::SceneObject& root = engine::SceneObject::Create("LoadScreen");
        root.SetActive(false);
        panel = &engine::SceneObject::Create("LoadingPanel", &root);
        curtainAnimator = &AnimatorOn(*panel, "Interface/LoadingCurtain");
        overlay = &engine::SceneObject::Create("OverlayPanel", &root);
        overlay->SetActive(false);
        overlayAnimator = &AnimatorOn(*overlay, "Interface/LoadingOverlay");
        sticker = &engine::SceneObject::Create("Sticker", panel).AddComponent<engine::Image>();
        curtain = &root.AddComponent<UI_LoadScreen>();
        curtain->LoadingPanel = *panel;
        curtain->OverlayPanel = *overlay;
        curtain->Sticker = *sticker;
        curtain->CarSticker = "Car";
        curtain->CamelSticker = "Camel";
        // The panel, unlike the overlay, is not switched off above, so finding it hidden after
        // this first frame is the curtain's own doing.
        root.SetActive(true);
        engine_->RunFrames(1);
    }

    engine::Animator& AnimatorOn(engine::SceneObject& object, const char* controller) {
        auto& animator = object.AddComponent<engine::Animator>();
        animator.controller = content_->FindAsset<engine::AnimatorController>(controller);
        return animator;
    }

    // Matches a part of the clip's name over the device's whole history. The total also holds the
    // sounds of earlier cases, so callers take it beforehand and compare the difference.
    std::size_t DoorSounds() const {
        std::size_t doors = 0;
        for (const engine::SoundRecord& sound : engine::NullAudioDevice::Get().History()) {
            doors += sound.clip.find("GarageDoorClosing") != std::string_view::npos ? 1 : 0;
        }
        return doors;
    }

    testkit::TemporaryPreferences preferences_{"curtain"};
    // Borrowed pointers into the tree built by the constructor; the scene owns the objects.
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* overlay = nullptr;
    engine::Animator* curtainAnimator = nullptr;
    engine::Animator* overlayAnimator = nullptr;
    engine::Image* sticker = nullptr;
    UI_LoadScreen* curtain = nullptr;
};

TEST_F(UI_LoadScreenTest, ComesDownWithItsEntryRunsTheLoadAndLiftsOnlyForTheGamesScenes) {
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
        curtain->HideLoading();
        // The sticker depends on the scene being left, so that scene must be the active one before
        // the curtain is shown: leaving GameScene or TutorialScene gives the car, leaving MainMenu
        // the camel.
        engine_->SetActiveScene(engine_->CreateScene(c.leaving));
        const std::size_t doors = DoorSounds();
        int loads = 0;
        // No frame runs between this call and the checks below, so the load, the entry state, the
        // door sound and the sticker must all be settled inside ShowLoading.
        curtain->ShowLoading([&loads] { ++loads; });
        EXPECT_EQ(loads, 1) << "the load runs as soon as the entry has started";
        EXPECT_TRUE(curtainAnimator->IsInState("LoadingEntry"));
        EXPECT_EQ(DoorSounds(), doors + 1);
        EXPECT_TRUE(curtain->IsLoading);
        EXPECT_EQ(sticker->sprite, c.sticker);

        // The lift depends on the scene that was loaded: after SplashScreen the loading ends too,
        // but the curtain stays down.
        curtain->HideOnLoad(engine_->CreateScene(c.loaded));
        EXPECT_FALSE(curtain->IsLoading) << "any scene's load ends the loading";
        // Time since the load: 1.4 s is before the exit, 1.6 s after it, 2.4 s still before the
        // panel is hidden and 2.6 s past that point, 1.5 s plus 1 s.
        RunFor(1.4);
        EXPECT_FALSE(curtainAnimator->IsInState("LoadingExit"));
        RunFor(0.2);
        EXPECT_EQ(curtainAnimator->IsInState("LoadingExit"), c.lifts) << "the exit 1.5 s after the load";
        RunFor(0.8);
        EXPECT_TRUE(panel->ActiveSelf()) << "hidden 1 s after the exit";
        RunFor(0.2);
        EXPECT_EQ(panel->ActiveSelf(), !c.lifts);
    }
}

TEST_F(UI_LoadScreenTest, ACurtainPutUpAgainWhileLoadingPlaysNeitherEntryNorDoorAgain) {
    curtain->ShowLoading(nullptr);
    // Counted after the first show, so that show's own door sound is part of the baseline.
    const std::size_t doors = DoorSounds();
    // Removes the panel while no scene load has been reported, so the next show finds the loading
    // still under way: it brings the panel back and runs its load, but skips the entry and the
    // sound.
    curtain->HideLoading();
    int loads = 0;
    curtain->ShowLoading([&loads] { ++loads; });
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(DoorSounds(), doors);
    EXPECT_FALSE(curtainAnimator->IsInState("LoadingEntry"));
}

TEST_F(UI_LoadScreenTest, ASecondChangeWaitsForTheCurtainToLeave) {
    curtain->ShowLoading(nullptr);
    engine_->RunFrames(2);
    // Starts the curtain's leaving, which takes 1.5 s to the exit and 1 s more to the hiding. The
    // show asked for below has to hold its load back until then: none at 2.4 s, one at 2.6 s.
    curtain->HideOnLoad(engine_->CreateScene("GameScene"));
    int loads = 0;
    curtain->ShowLoading([&loads] { ++loads; });
    RunFor(2.4);
    EXPECT_EQ(loads, 0);
    RunFor(0.2);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(curtain->IsLoading);
}

TEST_F(UI_LoadScreenTest, EachHideOfTheOverlayRunsItsOwnTimingAndTheFirstToEndRemovesIt) {
    curtain->ShowOverlay();
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_TRUE(overlayAnimator->IsInState("OverlayEntry"));
    std::vector<double> completions;
    const auto done = [&] { completions.push_back(engine::Time::GameTimeExact()); };
    const double start = engine::Time::GameTimeExact();
    // Each hide completes 2 s after its own call. With calls at 0 s and 0.5 s, nothing is complete
    // at 1.98 s, one is at 2.02 s and both are at 2.52 s.
    curtain->HideOverlay(done);
    RunFor(0.5);
    curtain->HideOverlay(done);
    RunFor(1.48);
    EXPECT_TRUE(completions.empty());
    RunFor(0.04);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(overlayAnimator->GetBool("CanExit"));
    RunFor(0.5);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_NEAR(completions[1] - completions[0], 0.5, kFrame);
    // This reaches 2.96 s and the next step 3 s. The overlay goes 1 s after the first completion;
    // were it to wait for the second hide, it would stay until 3.5 s.
    RunFor(0.44);
    EXPECT_TRUE(overlay->ActiveSelf());
    RunFor(0.04);
    EXPECT_FALSE(overlay->ActiveSelf()) << "gone 3 s after the first hide";
    EXPECT_NEAR(engine::Time::GameTimeExact() - start, 3.0, 2 * kFrame);
}

}  // namespace
