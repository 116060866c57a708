/*
 * Checks tweens by advancing a fixed clock and comparing values with ones worked out from duration
 * and easing. A tween is built by a chain of calls, moves on in engine ticks, writes through a
 * setter or onto its target, and ends by completing, being killed or losing its target. The cases
 * cover delays, real time, loops, curves, shakes, punches and jumps, and handles that outlive
 * their tween. The helpers at file level supply seeded randomness, so that shakes can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Ten frames a second, so that a second of tweening is ten ticks.
class TweenTest : public ::testing::Test {
protected:
    Engine engine{std::make_unique<FixedClock>(0.1)};
    SceneObject& car = SceneObject::Create("car");
};

TEST_F(TweenTest, MovesFromWhereItIsToTheEndEasedAndCompletesOnce) {
    car.SetPosition({1.0f, 0.0f, 0.0f});
    int completions = 0;
    Tweens::Move(car, {3.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
    engine.RunFrames(5);
    // No ease was set, so the default applies: 1 - (1 - 0.5)^2 = 0.75 of the way from 1 to 3,
    // which is 2.5.
    ExpectNear(car.Position(), {1.0f + 2.0f * 0.75f, 0.0f, 0.0f});  // out-quad at half time
    engine.RunFrames(5);
    ExpectNear(car.Position(), {3.0f, 0.0f, 0.0f});
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tweens::IsTweening(car));
    // Further frames after the end show that the callback does not fire again.
    engine.RunFrames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ADelayedTweenStartsFromWhereTheValueIsWhenTheDelayEnds) {
    float value = 0.0f;
    // The getter is read when the delay ends, not when the tween is made, which is why the value
    // can still change before then.
    Tween tween = Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetDelay(0.25f)
                      .SetEase(Ease::Linear);
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(value, 0.0f);
    value = 4.0f;   // changed during the delay
    engine.Tick();  // 0.3 s: the delay ends at 0.25, and 0.05 s of the tween runs
    // Time left over from the delay is not lost: the frame ends 0.05 s into the tween, so the
    // value is 4 + 6 * 0.05 = 4.3.
    EXPECT_NEAR(value, 4.0f + 6.0f * 0.05f, 1e-4f);
    EXPECT_NEAR(tween.Elapsed(), 0.05f, 1e-5f);
    // These frames carry the tween to 1.05 s, past its end, and the value must stop at 10 rather
    // than overshoot.
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroAndGameTimeTweensWait) {
    Time::SetTimeScale(0.0f);
    SceneObject& thumb = SceneObject::Create("thumb");
    Tweens::LocalMove(thumb, {10.0f, 0.0f, 0.0f}, 0.5f).SetRealTime().SetEase(Ease::Linear);
    Tweens::LocalMove(car, {10.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    engine.RunFrames(3);
    // 0.3 s of 0.5 s is 60 percent of the way to 10. The car's tween gets no time at all, yet it
    // stays active and would go on once the scale rises.
    EXPECT_NEAR(thumb.LocalPosition().x, 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(car.LocalPosition().x, 0.0f);
    EXPECT_TRUE(Tweens::IsTweening(car));
}

TEST_F(TweenTest, TheTimeScaleTweensToZeroOnRealTime) {
    bool stopped = false;
    // Real time is needed here: on game time this tween would slow itself down as the scale it
    // lowers falls.
    Tweens::TimeScale(0.0f, 0.5f).SetRealTime().SetEase(Ease::Linear).OnComplete([&] { stopped = true; });
    engine.RunFrames(2);
    // From 1 to 0 with 0.2 s of 0.5 s gone leaves 1 - 0.4 = 0.6.
    EXPECT_NEAR(Time::TimeScale(), 0.6f, 1e-5f);
    engine.RunFrames(3);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(stopped);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweensWithoutCompletion) {
    SceneObject& other = SceneObject::Create("other");
    int completions = 0;
    Tweens::Move(car, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
    Tweens::Scale(car, Vec3{2.0f}, 1.0f).OnComplete([&] { ++completions; });
    Tweens::Move(other, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
    engine.RunFrames(3);
    EXPECT_TRUE(Tweens::IsTweening(car));
    // At 0.3 s the default ease has covered 1 - 0.7^2 = 0.51 of the way, so x is about 2.55. A
    // kill must leave the car there instead of moving it to the end.
    const Vec3 stoppedAt = car.Position();

    // Kill returns how many tweens it ended, here the move and the scale, and a second call finds
    // none. The single completion counted below belongs to the other object.
    EXPECT_EQ(Tweens::Kill(car), 2);
    EXPECT_FALSE(Tweens::IsTweening(car));
    EXPECT_TRUE(Tweens::IsTweening(other));
    engine.RunFrames(10);
    ExpectNear(car.Position(), stoppedAt);
    ExpectNear(other.Position(), {5.0f, 0.0f, 0.0f});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::Kill(car), 0);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsWithoutTouchingIt) {
    bool touched = false;
    bool completed = false;
    // Neither lambda uses the car, so SetTarget is the one link through which its destruction can
    // end this tween.
    Tween tween = Tweens::To<float>([] { return 0.0f; }, [&](float) { touched = true; }, 1.0f, 0.5f)
                      .SetTarget(car)
                      .OnComplete([&] { completed = true; });
    Destroy(car);
    engine.RunFrames(10);
    EXPECT_FALSE(touched);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
    // The dead tween is also removed from the active ones, not just skipped.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    float restart = 0.0f;
    float yoyo = 0.0f;
    int yoyoDone = 0;
    Tweens::To<float>([&] { return restart; }, [&](float v) { restart = v; }, 1.0f, 0.5f)
        .SetLoops(2)
        .SetEase(Ease::Linear);
    Tweens::To<float>([&] { return yoyo; }, [&](float v) { yoyo = v; }, 1.0f, 0.5f)
        .SetLoops(2, LoopType::Yoyo)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++yoyoDone; });
    engine.RunFrames(7);  // 0.2 s into the second loop
    // 0.2 s of a 0.5 s loop is 0.4. The restarting tween counts up again from 0, while the yoyo
    // comes back down from 1 and stands at 1 - 0.4 = 0.6.
    EXPECT_NEAR(restart, 0.4f, 1e-4f);
    EXPECT_NEAR(yoyo, 0.6f, 1e-4f);
    engine.RunFrames(3);
    EXPECT_FLOAT_EQ(restart, 1.0f);
    EXPECT_FLOAT_EQ(yoyo, 0.0f) << "an even number of yoyo loops ends back at the start";
    // Completion comes once after the last loop, not at the end of each.
    EXPECT_EQ(yoyoDone, 1);

    float forever = 0.0f;
    Tween endless = Tweens::To<float>([&] { return forever; }, [&](float v) { forever = v; }, 1.0f, 0.1f)
                        .SetLoops(-1, LoopType::Yoyo);
    engine.RunFrames(25);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, ACurveEasesByItsValuesEvenWhenItEndsAtZero) {
    AnimationCurve rise;  // up to 1 at 0.8 and back to 0 at the end
    rise.AddKey({0.0f, 0.0f});
    rise.AddKey({0.8f, 1.0f});
    rise.AddKey({1.0f, 0.0f});
    float value = 0.0f;
    Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(rise);
    engine.RunFrames(8);
    // The curve's value is the share of the way from start to end, so 1 at time 0.8 gives 10. At
    // the end it is 0, and the tween has to finish on that rather than snap to its end value.
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenTest, ATweenMadeInACompletionStartsInTheNextFrame) {
    float value = 0.0f;
    float chained = 0.0f;
    // The callback adds a tween while the engine is still advancing tweens. It must not get time
    // in that same tick, or it would have finished by the first check.
    Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.1f).OnComplete([&] {
        Tweens::To<float>([&] { return chained; }, [&](float v) { chained = v; }, 1.0f, 0.1f);
    });
    engine.Tick();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(chained, 0.0f);
    engine.Tick();
    EXPECT_FLOAT_EQ(chained, 1.0f);
}

// The random source the shakes are given in tests: a seeded generator of our own.
RandomRange SeededRandom(unsigned seed) {
    // Held by a shared pointer, so copies of the returned function draw from one sequence instead
    // of each starting again at the seed.
    auto generator = std::make_shared<std::mt19937>(seed);
    return [generator](float min, float max) {
        return std::uniform_real_distribution<float>(min, max)(*generator);
    };
}

// Runs a 0.5 s shake on a new body and records its position in each of five ticks, so the last
// entry is where the shake ended. It relies on the running engine having 0.1 s frames. Each call
// makes its own body at (0, 1, 0), which leaves the seed as the difference between two otherwise
// equal calls.
std::vector<Vec3> ShakeFrames(unsigned seed, const Vec3& strength, float randomness) {
    SceneObject& body = SceneObject::Create("body");
    body.SetLocalPosition({0.0f, 1.0f, 0.0f});
    Tweens::ShakePosition(body, 0.5f, strength, 20, randomness).SetRandomSource(SeededRandom(seed));
    std::vector<Vec3> frames;
    for (int frame = 0; frame < 5; ++frame) {
        Engine::Get().Tick();
        frames.push_back(body.LocalPosition());
    }
    return frames;
}

TEST_F(TweenTest, AShakeStaysWithinItsStrengthEndsAtItsStartAndRepeatsForASeed) {
    const std::vector<Vec3> first = ShakeFrames(7, Vec3{0.2f}, 60.0f);
    const std::vector<Vec3> again = ShakeFrames(7, Vec3{0.2f}, 60.0f);
    const std::vector<Vec3> other = ShakeFrames(8, Vec3{0.2f}, 60.0f);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    float farthest = 0.0f;
    for (const Vec3& position : first) {
        const float distance = Distance(position, {0.0f, 1.0f, 0.0f});
        // The strength limits the length of the whole offset: 0.2 on all three axes at once would
        // be about 0.35 away and fail here.
        EXPECT_LE(distance, 0.2f + 1e-4f);
        farthest = std::max(farthest, distance);
    }
    // Without this lower bound a shake that hardly moves would pass.
    EXPECT_GT(farthest, 0.05f);
    ExpectNear(first.back(), {0.0f, 1.0f, 0.0f});
}

TEST_F(TweenTest, ASideWaysShakeWithoutRandomnessSwingsBackAndForthOnItsAxis) {
    const std::vector<Vec3> frames = ShakeFrames(3, {35.0f, 0.0f, 0.0f}, 0.0f);
    // The swing has to be seen on both sides of the start. Frames within 0.001 of it, such as the
    // last one, count for neither side.
    bool left = false;
    bool right = false;
    for (const Vec3& position : frames) {
        EXPECT_FLOAT_EQ(position.y, 1.0f);
        EXPECT_FLOAT_EQ(position.z, 0.0f);
        left = left || position.x < -1e-3f;
        right = right || position.x > 1e-3f;
    }
    EXPECT_TRUE(left && right);
}

// Tweens' memory is used again by later ones: handles kept past their tween's end must not reach them.
TEST_F(TweenTest, AHandleKeptPastItsTweensEndNeverReachesALaterTween) {
    // One handle's tween ends by completing and the other's by a kill, so both ways of ending are
    // covered.
    Tween completed = Tweens::Move(car, {1.0f, 0.0f, 0.0f}, 0.1f);
    Tween killed = Tweens::Scale(car, Vec3{2.0f}, 1.0f);
    killed.Kill();
    engine.RunFrames(2);
    // Each round outlasts its two tweens, so their memory is freed and handed out again before the
    // next round.
    for (int round = 0; round < 3; ++round) {
        Tweens::ShakePosition(car, 0.2f, Vec3{0.1f}, 20).SetRandomSource(SeededRandom(1));
        Tweens::Move(car, {2.0f, 0.0f, 0.0f}, 0.1f);
        engine.RunFrames(3);
    }
    int completions = 0;
    Tween running = Tweens::Move(car, {3.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] { ++completions; });

    for (Tween* old : {&completed, &killed}) {
        // If a call got through to the running tween it would show: the delay or the endless loop
        // would keep it from finishing in five frames, the callback would add 100, and the kill
        // would end it.
        old->SetDelay(10.0f).SetLoops(-1).OnComplete([&] { completions += 100; });
        old->Kill();
        EXPECT_FALSE(old->IsActive());
    }
    EXPECT_TRUE(running.IsActive());
    engine.RunFrames(5);
    ExpectNear(car.Position(), {3.0f, 0.0f, 0.0f});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, APunchReachesItsStrengthAndSwingsBackToItsStart) {
    // Both start at the car's own scale of 1. The strength is added to it, so the peak is 1 + 1.2
    // = 2.2.
    float largest = 1.0f;
    float smallest = 1.0f;
    Tweens::PunchScale(car, Vec3{1.2f}, 0.5f, 10, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        largest = std::max(largest, car.LocalScale().x);
        smallest = std::min(smallest, car.LocalScale().x);
    });
    // At 1/100 s a frame the ends of the punch's legs (out by 1.2, back past the start, ...) are seen.
    static_cast<FixedClock&>(engine.FrameClock()).SetFrameSeconds(0.01);
    // 50 frames of 0.01 s make up the full 0.5 s, so the scale is back at its start.
    engine.RunFrames(50);
    EXPECT_NEAR(largest, 2.2f, 1e-4f);
    EXPECT_LT(smallest, 1.0f) << "with elasticity it swings past the start";
    ExpectNear(car.LocalScale(), Vec3{1.0f});
}

TEST_F(TweenTest, AJumpHopsAboveTheWayAndLandsOnTheEnd) {
    float highest = 0.0f;
    Tweens::Jump(car, {4.0f, 0.0f, 0.0f}, 1.0f, 1, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        highest = std::max(highest, car.Position().y);
    });
    engine.RunFrames(5);
    // Halfway along, x is half of 4 and the single hop is at its top, 1 above the straight line.
    ExpectNear(car.Position(), {2.0f, 1.0f, 0.0f});
    engine.RunFrames(5);
    ExpectNear(car.Position(), {4.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(highest, 1.0f);
}

TEST_F(TweenTest, RotateTurnsTheShortestWay) {
    car.SetRotation(Euler(0.0f, 350.0f, 0.0f));
    Tweens::Rotate(car, {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    engine.RunFrames(5);
    // From 350 to 10 degrees the short way is 20 degrees through 0, so the midpoint faces 0. The
    // long way round would face 180 there.
    EXPECT_NEAR(Angle(car.Rotation(), Euler(0.0f, 0.0f, 0.0f)), 0.0f, 0.05f);
    engine.RunFrames(5);
    EXPECT_NEAR(Angle(car.Rotation(), Euler(0.0f, 10.0f, 0.0f)), 0.0f, 0.05f);
}

TEST_F(TweenTest, MaterialColourTweensTheRenderersOwnCopy) {
    Renderer& renderer = car.AddComponent<Renderer>();
    // No material is assigned, so this call gives the renderer the colour that the tween starts
    // from.
    renderer.SetColor("_OverlayColor", colors::Black);
    Tweens::MaterialColor(renderer, "_OverlayColor", colors::White, 1.0f).SetEase(Ease::Linear);
    engine.RunFrames(5);
    EXPECT_EQ(renderer.GetColor("_OverlayColor"), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // The tween belongs to the renderer component, so asking about the object that carries it
    // finds nothing.
    EXPECT_TRUE(Tweens::IsTweening(renderer));
    EXPECT_FALSE(Tweens::IsTweening(car));
}

TEST_F(TweenTest, ANegativeDurationIsReportedAndRunsAsZero) {
    LogCapture log;
    float value = 0.0f;
    Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 2.0f, -1.0f);
    // The error is logged when the tween is made, before any tick. The next tick then puts the
    // value straight at its end.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "duration"));
    engine.Tick();
    EXPECT_FLOAT_EQ(value, 2.0f);
}

}  // namespace
}  // namespace engine
