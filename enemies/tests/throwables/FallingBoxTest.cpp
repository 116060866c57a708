/*
 * Checks the pooled falling box: how its pool grows, how a box trails its target and what its
 * explosion does. The fixture builds the arena and the match, then the box pool, and keeps the
 * pool's singleton. Tests ask that singleton for boxes through RequestExplosion, passing damage,
 * radius, target and owner. They then let engine time pass, or call Explode directly, and read the
 * outcome from the box's position, the cars' hit lists and the error log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/scene/Hazards.h"
#include "enemies/tests/EnemyScene.h"
#include "enemies/throwables/FallingBoxScript.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

// Thirty frames a second, as the box's follow rate is tuned for.
class FallingBoxTest : public EnemySceneTest {
protected:
    FallingBoxTest() : EnemySceneTest(1.0 / 30.0) {}

    void SetUp() override {
        EnemySceneTest::SetUp();
        Arena();
        Match();
        SceneObject* pool = Hazards::CreatePool(Template("Throwables/FallingBoxPool"));
        ASSERT_NE(pool, nullptr);
        // The singleton is read only after CreatePool has made the pool. If either assertion
        // fails, GoogleTest skips the test body, so tests can use pooler unchecked.
        pooler = FallingBoxPoolerScript::Instance();
        ASSERT_NE(pooler, nullptr);
    }

    // A car of the pack that nobody drives, as the enemy that drops the box.
    NewCarClass& Dropper(const Vec3& position) {
        SceneObject& root = Instantiate("Cars/TestCar", position, engine::IdentityRotation());
        return *root.FindChild("Vehicle")->GetComponent<NewCarClass>();
    }

    FallingBoxPoolerScript* pooler = nullptr;
};

TEST_F(FallingBoxTest, ThePoolMakesFiveBoxesAndGrowsOneAtATime) {
    ASSERT_TRUE(pooler->FallingBoxPooler);
    EXPECT_EQ(pooler->FallingBoxPooler->PooledObjectsCount(), 5);
    SceneObject& target = SceneObject::Create("Target");
    // No frame runs inside the loop, so no box finishes and returns. Five requests use up the
    // starting boxes and the sixth makes the pool add one, giving 6.
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(pooler->RequestExplosion(10.0f, 4.0f, target, nullptr), nullptr);
    }
    EXPECT_EQ(pooler->FallingBoxPooler->PooledObjectsCount(), 6);
}

struct FollowCase {
    std::string name;
    float timeScale;  // frame time is a thirtieth of a second times this
    float share;      // of the gap closed in one frame
};

class Following : public FallingBoxTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Following, TheBoxClosesItsShareOfTheGapToItsTargetEachFrameAtItsOwnHeight) {
    SceneObject& target = SceneObject::Create("Target");
    target.SetPosition({10.0f, 0.0f, 0.0f});
    FallingBoxScript& box = *pooler->RequestExplosion(10.0f, 4.0f, target, nullptr);
    const float height = box.Owner().Position().y;
    EXPECT_EQ(box.Owner().Position(), (Vec3{10.0f, height, 0.0f})) << "placed over its target";
    EXPECT_EQ(box.VFXTransform->LocalScale(), Vec3{1.0f}) << "a quarter of the radius";

    // The target moves along z only, so the gap is 10 units and the box's new z shows the share
    // closed: a tenth gives z = 1.
    target.SetPosition({10.0f, 0.0f, 10.0f});
    // Scaling time keeps the test to a single Tick. At scale 10 the frame lasts 10/30 s, and a
    // share of 1 means the box lands on the target without overshooting it.
    engine::Time::SetTimeScale(GetParam().timeScale);
    engine_->Tick();

    EXPECT_NEAR(box.Owner().Position().z, 10.0f * GetParam().share, 1e-3f);
    EXPECT_EQ(box.Owner().Position().y, height);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, Following,
                         ::testing::Values(FollowCase{"a thirtieth of a second closes a tenth", 1.0f, 0.1f},
                                           FollowCase{"a third of a second jumps onto it", 10.0f, 1.0f}),
                         engine::testing::CaseName{});

TEST_F(FallingBoxTest, ItsAnimationStopsItExplodesOnceOnEachCarInItsRadiusAndSwitchesItOff) {
    NewCarClass& user = *match->UserCar;
    NewCarClass& dropper = Dropper({40.0f, 0.5f, -150.0f});
    NewCarClass& farCar = Dropper({20.0f, 0.5f, -150.0f});
    // Sharing the player layer leaves distance as the reason why this car is not hit.
    farCar.Owner().SetLayer(engine_->Layers().NameToLayer("Player"));
    RunFor(1.2);  // the user's car's spawn invincibility runs out
    std::vector<Hit>& userHits = HitsOf(user);
    std::vector<Hit>& farHits = HitsOf(farCar);

    FallingBoxScript& box = *pooler->RequestExplosion(25.0f, 4.0f, user.Owner(), &dropper);
    ASSERT_TRUE(RunUntil([&box] { return box.StopFollowing; }, 60));
    const Vec3 stoppedAt = box.Owner().Position();
    // Two units aside would show up at once if the box still followed, yet the car stays within
    // the radius of 4 and must still be hit.
    user.Owner().Root().SetPosition(kUserCarStart + Vec3{2.0f, 0.0f, 0.0f});
    RunFor(0.2);
    EXPECT_EQ(box.Owner().Position(), stoppedAt) << "it no longer follows";
    EXPECT_TRUE(userHits.empty());

    ASSERT_TRUE(RunUntil([&userHits] { return !userHits.empty(); }, 30));
    // Damage arrives as a negative value, so 25 becomes -25, and the owner passed to
    // RequestExplosion is named as the hitter.
    EXPECT_EQ(userHits, (std::vector<Hit>{{-25.0f, DamageType::explosions, &dropper}}));
    EXPECT_TRUE(farHits.empty()) << "beyond its radius";
    ASSERT_TRUE(RunUntil([&box] { return !box.Owner().ActiveSelf(); }, 30)) << "back in its pool";
    EXPECT_EQ(userHits.size(), 1u);
}

TEST_F(FallingBoxTest, ABoxWithoutAnOwnerHurtsNobodyAndSaysSo) {
    NewCarClass& user = *match->UserCar;
    RunFor(1.2);
    std::vector<Hit>& hits = HitsOf(user);
    FallingBoxScript& box = *pooler->RequestExplosion(25.0f, 4.0f, user.Owner(), nullptr);
    RunFor(0.1);
    const engine::LogCapture log;
    // Exploding by hand right after the capture opens ties the logged errors to this call.
    box.Explode();
    EXPECT_TRUE(hits.empty());
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    // The number of messages is left open: the expected list is as long as the actual one, so each
    // entry must carry this text.
    EXPECT_EQ(errors, std::vector<std::string>(errors.size(), "Falling box does not have an owner"));
}

}  // namespace
}  // namespace enemies::testing
