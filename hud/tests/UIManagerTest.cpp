/*
 * Exercises the in-run interface as a whole: canvas warm-up, start, game over, frame rate, overlay
 * messages, enemy markers, the hidden layer and the enemy counter. Time moves when a test ticks or
 * runs the engine, in frames of 0.05 s, so the expected values can be worked out frame by frame.
 * The marker tests place enemies in the world and let the real camera decide what is on screen,
 * then read the marker, the events and the log. Where one test runs several cases in the same
 * match, state left by one case is either reset or counted on by the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "hud/EnemyMarkerScript.h"
#include "hud/InGameGameOverUIScript.h"
#include "hud/tests/InRunMatch.h"

namespace hud::testing {
namespace {

using UIManagerTest = InRunMatchTest;

TEST_F(UIManagerTest, TheWarmUpSwitchesTheFourCanvasesOnOneByOneIn0_4SecondsOfGameTime) {
    ASSERT_EQ(root->canvasList.size(), 4u);
    for (const auto& canvas : root->canvasList) {
        EXPECT_FALSE(canvas->Enabled()) << "the pack's canvases wait for the warm-up";
    }
    // The first canvas comes on within this call, before a frame has run, which is why the
    // recorded list starts with 1.
    match->StartSequence(root->InitializeScalers());
    std::vector<int> enabled;
    for (int frame = 0; frame < 8; ++frame) {
        // Counted before the tick, so entry k is the state after k frames: a canvas comes on at 0,
        // 0.1, 0.2 and 0.3 s, and the flag follows at 0.4 s.
        int count = 0;
        for (const auto& canvas : root->canvasList) {
            count += canvas->Enabled() ? 1 : 0;
        }
        enabled.push_back(count);
        // This holds for the last two rounds as well, when all four canvases are already on.
        EXPECT_FALSE(root->initializedCanvases);
        engine_->Tick();
    }
    EXPECT_EQ(enabled, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_TRUE(root->initializedCanvases) << "after 8 frames of 0.05 s";
    EXPECT_NEAR(engine::Time::GameTime(), 0.4f, 1e-4f);

    // Enabling a canvas is not the same as showing it: the screens' objects stay inactive after
    // the warm-up.
    EXPECT_FALSE(root->PauseMenuScript->pauseCanvas->Owner().ActiveSelf());
    EXPECT_FALSE(root->GameOverScript->gameOverCanvas->Owner().ActiveSelf());
    EXPECT_FALSE(controls->gameCanvas->Owner().ActiveSelf());
    EXPECT_FALSE(root->powerupScreenCanvas->Owner().ActiveSelf());
    EXPECT_EQ(root->VersionText->text, "0.1.0") << "the build's project version";
    // The radius is the full diagonal of the 1920 x 1080 area, about 2203.
    EXPECT_FLOAT_EQ(root->screenRadius, std::sqrt(1920.0f * 1920.0f + 1080.0f * 1080.0f));
}

TEST_F(UIManagerTest, TheStartShowsTheControlsAndWhileRecordingHidesThemAndTheOverlay) {
    // The same match is started twice, first without recording, so the second round has to take
    // visible controls away.
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording);
        statics->Recording = recording;
        StartMatch();
        EXPECT_TRUE(controls->gameCanvas->Owner().ActiveSelf());
        // Recording hides through the alpha while the object stays active, as the line above
        // checks; the markers keep an alpha of 1 in both rounds.
        EXPECT_EQ(controls->gameCanvas->Owner().GetComponent<engine::CanvasGroup>()->Alpha(),
                  recording ? 0.0f : 1.0f);
        EXPECT_EQ(root->ExtraOverlayCanvasGroup->Alpha(), recording ? 0.0f : 1.0f);
        EXPECT_EQ(root->EnemyMarkerCanvas->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
        EXPECT_FALSE(controls->FullScreenDrivingControls->ActiveSelf());
        EXPECT_FALSE(controls->aimingJoystick->Owner().Parent()->ActiveSelf());
    }
}

TEST_F(UIManagerTest, TheGameOverScreenTakesTheScreenOverOnlyWhenItHasItsCanvas) {
    StartMatch();
    // Kept so that the canvas can be put back for the second half of the test.
    engine::RectTransform* canvas = root->GameOverScript->gameOverCanvas.Get();
    root->GameOverScript->gameOverCanvas = nullptr;
    root->ShowGameOver(false);
    EXPECT_FALSE(root->ShowingAScreen);
    EXPECT_TRUE(controls->gameCanvas->Owner().ActiveSelf());

    root->GameOverScript->gameOverCanvas = canvas;
    root->ShowGameOver(false);
    EXPECT_TRUE(root->ShowingAScreen) << "so that the game cannot be paused over it";
    EXPECT_FALSE(controls->gameCanvas->Owner().ActiveSelf()) << "every other screen and the controls go";
}

TEST_F(UIManagerTest, TheFrameRateIsMeasuredOverHalfSecondsOfRealTime) {
    StartMatch();
    EXPECT_EQ(root->FPSText->text, "") << "nothing until the first frame";
    engine_->RunFrames(12);
    // Twelve frames last 0.6 s, enough to complete one half-second window: 10 frames / 0.5 s = 20.
    // std::stof throws on empty text, so the text must be filled by now.
    EXPECT_NEAR(std::stof(root->FPSText->text), 20.0f, 1e-4f) << "ten frames in half a second";
    // Stops game time alone; the frames that follow still take real time.
    engine::Time::SetTimeScale(0.0f);
    engine_->RunFrames(11);
    EXPECT_NEAR(std::stof(root->FPSText->text), 20.0f, 1e-4f)
        << "a paused game still counts frames over real time";
}

struct OverlayMoment {
    double at;         // seconds after the first message
    const char* text;  // the overlay's text then
    float alpha;       // and its alpha
};

// The curve is quadratic: 0.15 s of 0.25 s is 0.6 of the way, which leaves 0.4 squared, or 0.16.
// In the third case the first message's own fade-out has reached that point when the second takes
// over the text.
TEST_F(UIManagerTest, OverlayMessagesFadeInStayThreeSecondsAndGiveWayToTheNextOne) {
    StartMatch();
    engine::Text& overlay = *root->ExtraOverlayedText;
    struct Case {
        const char* name;
        double secondAt;  // when the second message comes; negative: none
        float timeScale;
        std::vector<OverlayMoment> moments;
    };
    // Fades ease out: 0.16 is the alpha 0.15 s into a 0.25 s fade-out, or 0.3 s into a 0.5 s one (the
    // delayed call's fade-out starts moving in the frame of the call).
    const Case cases[] = {
        {"one message", -1, 1, {{0.5, "first", 1}, {2.9, "first", 1}, {3.5, "first", 0}}},
        {"interrupted while shown: the first fades out in 0.25 s, then the second comes in",
         1.0,
         1,
         {{1.15, "first", 0.16f},
          {1.25, "second", 0},
          {1.75, "second", 1},
          {4.2, "second", 1},
          {4.75, "second", 0}}},
        {"after the first's 3 s: the second at once",
         3.25,
         1,
         {{3.25, "second", 0.16f}, {3.75, "second", 1}}},
        {"frozen while the game is paused", -1, 0, {{10.0, "first", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one overlay, so it starts invisible and without delayed calls from the case
        // before, which could otherwise fade this case's message out early.
        overlay.color.a = 0.0f;
        root->CancelInvoke();
        engine::Time::SetTimeScale(c.timeScale);
        root->ShowOverLayedText("first");
        double now = 0.0;
        bool secondShown = false;
        for (const OverlayMoment& moment : c.moments) {
            // The second message is sent on the way to the first moment that is not before it.
            // With secondAt 1.0 and a moment at 1.15, the loop runs 1.0 s, sends it, then runs the
            // other 0.15 s.
            if (c.secondAt >= 0 && !secondShown && moment.at >= c.secondAt) {
                RunFor(c.secondAt - now);
                now = c.secondAt;
                root->ShowOverLayedText("second");
                secondShown = true;
            }
            RunFor(moment.at - now);
            now = moment.at;
            EXPECT_EQ(overlay.text, moment.text) << moment.at;
            EXPECT_NEAR(overlay.color.a, moment.alpha, 0.02f) << moment.at;
        }
        // The scale goes back before the wait, since a message frozen by a scale of 0 would not
        // run out however long the wait.
        engine::Time::SetTimeScale(1.0f);
        RunFor(5.0);
    }
}

// Marker placement, through the real camera: an enemy's viewport point and its direction from the
// user's car, seen from above.
class MarkerTest : public InRunMatchTest {
protected:
    void SetUp() override {
        InRunMatchTest::SetUp();
        StartMatch();
        RunFor(1.0);  // the car settles on the ground
        // Added after the match has started and the car has settled, so the counts begin with the
        // enemies a test spawns.
        match->onEnteredScreen.Add([this] { ++entered; });
        match->onExitedScreen.Add([this] { ++exited; });
    }

    EnemyMarkerScript& MarkerOf(const NewCarClass& enemy) const {
        // The cast is not checked: the enemy must have a marker, and it must be of this type.
        return static_cast<EnemyMarkerScript&>(*enemy.myMarker);
    }

    // The first point on the ground, along world x (axis 0) or z (axis 1), that the camera sees at
    // `edge` or beyond across its view (x right, y up), found by bisecting the floats, since the
    // projection rounds. With `before`, the last point short of it.
    static Vec3 GroundAtView(int axis, float edge, bool before = false) {
        // The search needs the view coordinate to grow along the chosen axis, with the edge
        // crossed somewhere between -100 and 100.
        const engine::Camera& camera = *engine::Camera::Main();
        const auto point = [axis](float along) { return axis == 0 ? Vec3{along, 0, 0} : Vec3{0, 0, along}; };
        const auto seen = [&](float along) { return camera.WorldToViewportPoint(point(along))[axis]; };
        float low = -100.0f;
        float high = 100.0f;
        // Throughout, `low` is seen short of the edge and `high` at it or beyond. The loop ends
        // when no float lies between them, so the two are neighbours on either side of the edge.
        while (std::nextafter(low, high) < high) {
            const float middle = std::midpoint(low, high);
            (seen(middle) < edge ? low : high) = middle;
        }
        return point(before ? low : high);
    }

    int entered = 0;
    int exited = 0;
};

TEST_F(MarkerTest, AnEnemyIsOnScreenOnlyStrictlyInsideATenthOfTheViewFromEachEdge) {
    // The projection reaches 0.9 exactly; 0.1 it only passes (0.5 - 0.4 cannot round to it).
    struct Case {
        const char* name;
        Vec3 position;
        bool onScreen;
    };
    const Case cases[] = {
        {"exactly 0.9 across", GroundAtView(0, 0.9f), false},
        {"just short of it", GroundAtView(0, 0.9f, true), true},
        {"exactly 0.9 up", GroundAtView(1, 0.9f), false},
        {"just past 0.1 across", GroundAtView(0, 0.1f), true},
        {"just short of 0.1 across", GroundAtView(0, 0.1f, true), false},
        {"just short of 0.1 up", GroundAtView(1, 0.1f, true), false},
        {"the middle", {0, 0, 0}, true},
    };
    // Guards the two exact cases: if the projection landed a little beyond 0.9, they would still
    // pass but no longer test that the border itself counts as off screen.
    ASSERT_EQ(engine::Camera::Main()->WorldToViewportPoint(cases[0].position).x, 0.9f);
    ASSERT_EQ(engine::Camera::Main()->WorldToViewportPoint(cases[2].position).y, 0.9f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds an enemy and leaves the earlier ones in place, so the checks go through
        // this enemy's own marker.
        NewCarClass& enemy = SpawnEnemy(c.position);
        engine_->Tick();
        EXPECT_EQ(enemy.insideScreen(), c.onScreen);
        EXPECT_EQ(MarkerOf(enemy).Owner().ActiveSelf(), !c.onScreen) << "a marker shows only off screen";
    }
}

TEST_F(MarkerTest, EnteringAndLeavingAreRaisedOnceACrossingAlsoForAFreshMarkerOffScreen) {
    NewCarClass& enemy = SpawnEnemy({0.0f, 0.0f, 200.0f});
    EnemyMarkerScript& marker = MarkerOf(enemy);
    int enterCalls = 0;
    int exitCalls = 0;
    enemy.callOnEnterScreen.Add([&enterCalls] { ++enterCalls; });
    enemy.callOnExitScreen.Add([&exitCalls] { ++exitCalls; });
    struct Step {
        const char* name;
        Vec3 position;
        // Running totals since the start, not counts for the step: leaving again expects 1 and 2
        // because the enemy had already counted as leaving when it spawned off screen.
        int entered, exited;
        bool disable;
    };
    const Step steps[] = {
        {"spawned off screen, its marker never shown", {0, 0, 200}, 0, 1, false},
        {"staying off screen", {50, 0, 200}, 0, 1, false},
        {"coming on screen", {0, 0, 0}, 1, 1, true},
        {"staying on", {5, 0, 5}, 1, 1, true},
        {"leaving again", {-300, 0, 0}, 1, 2, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        enemy.Owner().SetPosition(step.position);
        // Several frames a step, so an event raised in each frame instead of once a crossing would
        // push the totals too high.
        engine_->RunFrames(3);
        EXPECT_EQ(entered, step.entered);
        EXPECT_EQ(exited, step.exited);
        EXPECT_EQ(enterCalls, step.entered) << "the car's own events go with the match's";
        EXPECT_EQ(exitCalls, step.exited);
        EXPECT_EQ(marker.animator->GetBool("Disable"), step.disable);
    }
}

TEST_F(MarkerTest, OffScreenMarkersSlideAlongTheAreasBorderThreeQuartersOfAMarkerWidthIn) {
    // Around the user's car; the area is 1920 x 1080 and a marker 80 wide.
    struct Case {
        const char* name;
        Vec3 position;
        // Measured from the area's centre. Three quarters of 80 is 60, so the border lies at 960 -
        // 60 = 900 across and 540 - 60 = 480 up.
        Vec2 placed;
    };
    const Case cases[] = {
        {"ahead of the world's forward axis: the top edge", {0, 0, 300}, {0, 480}},
        {"to its right: the right edge", {300, 0, 0}, {900, 0}},
        {"behind: the bottom edge", {0, 0, -300}, {0, -480}},
        {"to its left: the left edge", {-300, 0, 0}, {-900, 0}},
        {"ahead and to the right: along the top", {200, 0, 300}, {0, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The enemy is placed relative to the car, since the direction from the car decides which
        // edge the marker goes to.
        const Vec3 from = car->Owner().Position();
        NewCarClass& enemy = SpawnEnemy(from + c.position);
        engine_->RunFrames(2);
        const Vec2 placed = MarkerOf(enemy).markerTransform->anchoredPosition;
        EXPECT_NEAR(placed.y, c.placed.y, 0.01f);
        // The table's x is exact except in the diagonal case, where the 0 is a placeholder: its
        // enemy is 200 to the right, so x is just bounded between the centre and the right edge.
        if (c.placed.x != 0.0f || std::abs(c.position.x) < 1.0f) {
            EXPECT_NEAR(placed.x, c.placed.x, 0.01f);
        } else {
            EXPECT_GT(placed.x, 0.0f) << "toward the right along the top";
            EXPECT_LT(placed.x, 900.0f);
        }
        // The arrow points from the area's centre toward where the marker stood.
        const float arrow = MarkerOf(enemy).rotatableImage->Owner().LocalEulerAngles().z;
        const float expected = engine::SignedAngle(Vec2{1.0f, 0.0f}, placed);
        // Angles a full turn apart count as equal: 270 and -90 differ by 360, which the remainder
        // brings to 0.
        EXPECT_NEAR(std::remainder(arrow - expected, 360.0f), 0.0f, 0.01f);
    }
}

TEST_F(MarkerTest, MoreMarkersThanCarsDrawOnlyTheCarsAndReportTheMismatchOnce) {
    NewCarClass& first = SpawnEnemy({0.0f, 0.0f, 300.0f});
    NewCarClass& second = SpawnEnemy({300.0f, 0.0f, 0.0f});
    // Both markers get their places first, the first at the top edge and the second at the right.
    engine_->RunFrames(2);
    spawner->enemyList.pop_back();  // a list that lost a car without its marker
    // Moved to the opposite side, so a marker that was still updated would go to -900; staying at
    // 900 shows that it was left alone.
    second.Owner().SetPosition({-300.0f, 0.0f, 0.0f});
    // Captures from here on, across five mismatched frames, so a report in every frame would give
    // five errors instead of one.
    const engine::LogCapture log;
    engine_->RunFrames(5);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "2 markers for 1 cars"));
    EXPECT_NEAR(MarkerOf(second).markerTransform->anchoredPosition.x, 900.0f, 0.01f) << "no longer placed";
    EXPECT_NEAR(MarkerOf(first).markerTransform->anchoredPosition.y, 480.0f, 0.01f);
}

TEST_F(UIManagerTest, TappingTheVersionTextFiveTimesRevealsTheHiddenLayerWithTheFrameRate) {
    StartMatch();
    testkit::ScriptedPlayer player;
    const Vec2 version = CentreOf("OverlayCanvas/VersionText");
    for (int tap = 1; tap <= 4; ++tap) {
        player.Tap(version);
    }
    EXPECT_FALSE(root->SecretExtraStuff->ActiveSelf());
    player.Tap(version);
    EXPECT_TRUE(root->SecretExtraStuff->ActiveSelf());
    // Checked through the hierarchy because the text depends on its parents being active, not on
    // its own switch alone.
    EXPECT_TRUE(root->FPSText->Owner().ActiveInHierarchy());
    player.Tap(version);
    EXPECT_FALSE(root->SecretExtraStuff->ActiveSelf()) << "the next tap hides it again";
}

TEST_F(UIManagerTest, TheEnemyCounterShowsTheSpawnersCount) {
    StartMatch();
    SpawnEnemy({0.0f, 0.0f, 300.0f});
    SpawnEnemy({300.0f, 0.0f, 0.0f});
    EXPECT_EQ(root->enemiesRemainingText->text, "2");
    // The text is read straight after the removal, with no frame in between, so the counter has to
    // change within this call.
    spawner->Remove(0);
    EXPECT_EQ(root->enemiesRemainingText->text, "1");
}

}  // namespace
}  // namespace hud::testing
