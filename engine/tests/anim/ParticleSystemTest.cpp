#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    Engine engine{std::make_unique<FixedClock>(0.1)};
    SceneObject& effect = SceneObject::Create("BurnEffect");
    ParticleSystem& flames = effect.AddComponent<ParticleSystem>();
    SceneObject& child = SceneObject::Create("Smoke", &effect);
    ParticleSystem& smoke = child.AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndStopsWithItsChildren) {
    EXPECT_TRUE(flames.IsPlaying());
    EXPECT_TRUE(smoke.IsPlaying());
    engine.RunFrames(10);
    EXPECT_EQ(flames.ParticleCount(), 10);  // 10 a second for a second

    flames.Stop();
    EXPECT_FALSE(flames.IsPlaying());
    EXPECT_FALSE(smoke.IsEmitting());
    EXPECT_TRUE(flames.IsAlive()) << "stopped particles live out their lives";
    engine.RunFrames(10);
    flames.Play(false);  // again while the old particles still live
    engine.RunFrames(10);
    EXPECT_EQ(flames.ParticleCount(), 20);
    flames.Stop();
    engine.RunFrames(50);
    EXPECT_FALSE(flames.IsAlive());
    EXPECT_FALSE(smoke.IsAlive());

    flames.Play(false);
    EXPECT_TRUE(flames.IsPlaying());
    EXPECT_FALSE(smoke.IsPlaying()) << "without children only the system itself plays";
}

TEST_F(ParticleSystemTest, EmissionSwitchesOffWhilePlayingAndTheStartLifetimeSetsHowLongParticlesLive) {
    flames.emissionEnabled = false;
    engine.RunFrames(10);
    EXPECT_TRUE(flames.IsPlaying());
    EXPECT_FALSE(flames.IsEmitting());
    EXPECT_EQ(flames.ParticleCount(), 0);

    flames.emissionEnabled = true;
    flames.startLifetime = 0.5f;
    engine.RunFrames(20);
    EXPECT_EQ(flames.ParticleCount(), 5);
    flames.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(flames.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, AOneShotSystemRunsItsStopActionWhenItsLastParticleDies) {
    SceneObject& hit = SceneObject::Create("BulletHit");
    ParticleSystem& burst = hit.AddComponent<ParticleSystem>();
    burst.looping = false;
    burst.duration = 0.5f;
    burst.startLifetime = 0.3f;
    burst.rateOverTime = 20.0f;
    burst.stopAction = ParticleStopAction::Disable;
    engine.RunFrames(5);
    EXPECT_FALSE(burst.IsEmitting());
    EXPECT_TRUE(burst.IsPlaying());
    EXPECT_TRUE(hit.ActiveSelf());
    engine.RunFrames(3);
    EXPECT_FALSE(hit.ActiveSelf());
    EXPECT_FALSE(burst.IsPlaying());

    hit.SetActive(true);  // taken from its pool again
    EXPECT_TRUE(burst.IsPlaying());
    EXPECT_EQ(burst.PlaybackTime(), 0.0f);
}

TEST_F(ParticleSystemTest, ASystemThatIsSwitchedOffNeitherPlaysNorKeepsParticles) {
    engine.RunFrames(5);
    effect.SetActive(false);
    EXPECT_FALSE(flames.IsPlaying());
    EXPECT_EQ(flames.ParticleCount(), 0);
    flames.Play();
    EXPECT_FALSE(flames.IsPlaying());
}

}  // namespace
}  // namespace engine
