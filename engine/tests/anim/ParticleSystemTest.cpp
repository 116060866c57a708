/*
 * Drives particle systems frame by frame under a fixed clock, so that elapsed time and particle
 * counts can be worked out by hand. One fixture uses 0.1 s frames and a parent with a child
 * system, to tell apart playing, emitting and being alive. The other uses 0.02 s frames and a cone
 * aimed at boxes, with a counter on the same object gathering the hits. Settings are changed on
 * systems that already play, then the engine is advanced and the state read.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // Members are initialised in this order: the engine has to exist before objects are created,
    // and the parent before its child.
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
    // The first ten particles are almost 3 s old here and still count, next to ten new ones. The
    // 50 frames after the next stop outlast them all, so this test needs a default lifetime
    // between about 3 and 5 s.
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
    // 2 s is well past the lifetime, so births and deaths balance: 10 a second times 0.5 s leaves
    // 5 alive.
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
    // Emission ends at the 0.5 s duration, but particles born near the end live 0.3 s more. The
    // system plays on until 0.8 s, three frames later, and then the stop action switches its
    // object off.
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
    // No frame runs after the switch, so the particles must go at once rather than in the next
    // update.
    EXPECT_FALSE(flames.IsPlaying());
    EXPECT_EQ(flames.ParticleCount(), 0);
    flames.Play();
    EXPECT_FALSE(flames.IsPlaying());
}

// Counts the particle hits its object's system reports, by the name of what was hit.
class HitCounter : public Component {
public:
    std::map<std::string, int> hits;
    void ParticleCollisionStep(SceneObject& other) override { ++hits[other.Name()]; }
};

// A spray along +z from the origin, 10 units long (5 a second for 2 s), 25 degrees either side, at
// what lies on layer 8; one physics step a frame.
class ParticleCollisionTest : public ::testing::Test {
protected:
    ParticleCollisionTest() {
        spray.startSpeed = 5.0f;
        spray.startLifetime = 2.0f;
        spray.shapeAngle = 25.0f;
        spray.collision = true;
        // Layers are bits of the mask, so layer 8 is 1 << 8 and the box on layer 9 falls outside
        // it.
        spray.collidesWith = LayerMask{1} << 8;
    }

    SceneObject& Box(const std::string& name, const Vec3& position, int layer = 8) {
        SceneObject& box = SceneObject::Create(name);
        box.SetLayer(layer);
        box.SetPosition(position);
        box.AddComponent<BoxCollider>().SetSize(Vec3{1.0f});
        return box;
    }

    Engine engine{std::make_unique<FixedClock>(0.02)};
    SceneObject& nozzle = SceneObject::Create("Nozzle");
    ParticleSystem& spray = nozzle.AddComponent<ParticleSystem>();
    HitCounter& counter = nozzle.AddComponent<HitCounter>();
};

// The edge box is about 8.7 units away and 23.6 degrees off the axis, just inside both limits. The
// far box begins at z = 11.5, past the reach of 10, and the one aside is about 72 degrees off. The
// box on the other layer stands in front of "Ahead" and must not shield it.
TEST_F(ParticleCollisionTest, EachObjectOfItsLayersInsideTheConeIsHitOnceAStepWhileItEmits) {
    Box("Ahead", {0.0f, 0.0f, 5.0f}).AddComponent<BoxCollider>().SetCenter({0.0f, 0.5f, 0.0f});
    Box("EdgeOfTheCone", {3.5f, 0.0f, 8.0f});
    Box("BeyondItsReach", {0.0f, 0.0f, 12.0f});
    Box("Aside", {6.0f, 0.0f, 2.0f});
    Box("Behind", {0.0f, 0.0f, -3.0f});
    Box("OtherLayer", {0.0f, 0.5f, 4.0f}, 9);
    engine.RunFrames(10);
    // Ten frames are 0.2 s, while a particle needs about a second to get to "Ahead": hits come
    // from the first step on, without waiting for travel. Comparing the whole map also proves that
    // no other box was hit.
    EXPECT_EQ(counter.hits, (std::map<std::string, int>{{"Ahead", 10}, {"EdgeOfTheCone", 10}}))
        << "one object with two colliders is hit once a step";

    spray.rateOverTime = 0.0f;
    engine.RunFrames(5);
    EXPECT_EQ(counter.hits["Ahead"], 10) << "no particles, no hits";
    // The rate is restored before stopping, and play before collisions go off, so each check has a
    // single cause.
    spray.rateOverTime = 10.0f;
    spray.Stop();
    engine.RunFrames(5);
    EXPECT_EQ(counter.hits["Ahead"], 10) << "a stopped system emits nothing";
    spray.Play();
    spray.collision = false;
    engine.RunFrames(5);
    EXPECT_EQ(counter.hits["Ahead"], 10) << "collisions off";
}

}  // namespace
}  // namespace engine
