/*
 * Exercises two slamming forklifts, a mini-boss that chooses between dropping boxes and slamming
 * and a plainer one that just slams. The fixture builds both assets in its constructor; a test
 * then spawns the car it needs, switches its driving AI off and sets such things as the vicinity
 * flag, cooldown timer and random seed by hand. Some tests call the attack methods directly to
 * measure one effect, while others step the scene through a whole attack and compare the recorded
 * hits. The user's car is moved beside the slam point to put it in or out of reach.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/effects/VFXScript.h"
#include "enemies/bosses/ForkLiftMiniBossScript.h"
#include "enemies/bosses/ForkliftSlam.h"
#include "enemies/bosses/ForkliftSlamEnemy.h"
#include "enemies/tests/EnemyScene.h"
#include "enemies/throwables/FallingBoxScript.h"
#include "engine/core/Random.h"
#include "interfaces/profile/IGameStatics.h"

namespace enemies::testing {
namespace {

// Damage of 20 times the modifier of 1.5 makes the mini-boss's full slam 30 and its small one 15;
// the slamming forklift uses no modifier and deals 20 and 10.
constexpr float kDamage = 20.0f;
constexpr float kSlamModifier = 1.5f;
constexpr float kSlamRadius = 8.0f;
constexpr float kWindUp = 1.0f;
constexpr float kCoolDown = 3.0f;
constexpr float kTargetRange = 20.0f;
constexpr float kSlamRange = 6.0f;

// A seed whose first gameplay draw of 0..99 is `draw`.
std::uint32_t SeedDrawing(int draw) {
    // Takes a fresh generator for each seed so that the number tested is the first draw. The loop
    // has no other exit, so a draw outside 0 to 99 would never end it.
    for (std::uint32_t seed = 0;; ++seed) {
        if (engine::RandomGenerator(seed).Next(0, 100) == draw) {
            return seed;
        }
    }
}

class ForkliftTest : public EnemySceneTest {
protected:
    ForkliftTest() {
        Match();
        Arena();
        HardyUserCar();
        auto& stacker = Kind<ForkLiftMiniBossEnemyScriptable>("Stacker", EnemyType::Forklift,
                                                              "Enemies/Cars/ForkLiftMiniBoss");
        stacker.BaseDamage = kDamage;
        stacker.attackAnticipation = kWindUp;
        stacker.ActionCooldown = kCoolDown;
        // Ten times the ordinary cooldown, 30 s against 3 s, so a test can tell from the timer
        // which of the two was applied.
        stacker.SlamActionCooldown = 10.0f * kCoolDown;
        stacker.TargetDistanceRange = kTargetRange;
        stacker.SlamTargetRange = kSlamRange;
        stacker.SlamRadius = kSlamRadius;
        stacker.SlamDamageModifier = kSlamModifier;
        stacker.ThrownBoxDamageModifier = 0.5f;
        stacker.ExplosionRadius = 3.0f;
        stacker.BoxPooler = Template("Throwables/FallingBoxPool");
        stacker.SlamVFX = Template("Effects/PulseExplosion1");
        miniBoss = &stacker;
        auto& slammer = Kind<ForkLiftSlammingEnemyScriptable>("Slammer", EnemyType::Forklift,
                                                              "Enemies/Cars/SlammingForklift");
        slammer.BaseDamage = kDamage;
        slammer.attackAnticipation = kWindUp;
        slammer.ActionCooldown = kCoolDown;
        slammer.SlamRadius = kSlamRadius;
        slammer.SlamVFX = Template("Effects/PulseExplosion1");
        slamming = &slammer;
    }

    // A ready forklift at the origin, facing +z, whose driving AI is off.
    template <class Forklift>
    Forklift& Ready(NormalEnemyScriptable& kind) {
        auto& forklift = dynamic_cast<Forklift&>(EnemySceneTest::Ready(kind, {0.0f, 0.5f, 0.0f}));
        forklift.AIBehaviour->AIIsEnabled = false;
        return forklift;
    }

    // The user car beside the slam point, `distance` to its right, settled for two frames (the
    // physics world sees a moved car from the step after the one that moved it).
    void UserCarBeside(const SceneObject& point, float distance) {
        // The offset runs along the world's x axis, which is the forklift's right as long as it
        // faces +z. The height of the point is replaced by 0.5, the height at which the cars are
        // placed.
        const Vec3 at = point.Position() + Vec3{distance, 0.0f, 0.0f};
        match->UserCar->Owner().Parent()->SetPosition({at.x, 0.5f, at.z});
        RunFor(2.0 * kPhysicsFrame);
    }

    // The largest scale among the switched-on copies of the slam effect.
    float EffectScale(const std::string& id) {
        // Switches off each effect it counts, so the next call sees just what was shown since.
        // Without that a slam of scale 8 would hide the 6 of the small slam after it. The result
        // is 0 if no effect is showing.
        float scale = 0.0f;
        for (const auto& effect : pools->VFXPoolers.at(id)->VFXPoolList->PooledObjects) {
            if (effect->Owner().ActiveSelf()) {
                scale = std::max(scale, effect->Owner().LocalScale().x);
                effect->Owner().SetActive(false);
            }
        }
        return scale;
    }

    // The two classes hold their animators under different names; these overloads let the tests
    // read either in the same way.
    static engine::Animator& AnimatorOf(ForkLiftMiniBossScript& boss) { return *boss.BoxThrowingAnimation; }
    static engine::Animator& AnimatorOf(ForkliftSlamEnemy& slammer) { return *slammer.SlamAnimation; }

    ForkLiftMiniBossEnemyScriptable* miniBoss = nullptr;
    ForkLiftSlammingEnemyScriptable* slamming = nullptr;
};

// Checks both sides of the limit between the attacks. A draw of 50 sets ChoseAttack to -10 and
// keeps the target range of 20, while 51 sets it to 10 and shortens the range to 6 so that the
// forklift drives closer. EndAction must then undo the choice and the range in either case.
TEST_F(ForkliftTest, ADrawOfFiftyDropsBoxesAndFiftyOneSlamsCloser) {
    auto& boss = Ready<ForkLiftMiniBossScript>(*miniBoss);
    struct Case {
        int draw;
        float choice;
        bool slam;
        float range;
        const char* windUp;
    };
    for (const Case& c : {Case{50, -10.0f, false, kTargetRange, BoxThrowingEnemy::kWindUpState},
                          Case{51, 10.0f, true, kSlamRange, ForkLiftMiniBossScript::kSlamWindUpState}}) {
        SCOPED_TRACE(c.draw);
        // Seeded before the scene is stepped, because the attack draws its choice as it starts.
        IGameStatics::SeedGameplayRandom(SeedDrawing(c.draw));
        boss.ActionCoolDownTimer = 0.0f;
        boss.AIBehaviour->inVicinity = true;
        ASSERT_TRUE(RunUntil([&boss] { return boss.attacking; }, 5));
        boss.AIBehaviour->inVicinity = false;
        EXPECT_EQ(AnimatorOf(boss).GetFloat("ChoseAttack"), c.choice);
        EXPECT_EQ(boss.NextAttackVal, c.slam);
        EXPECT_EQ(boss.AIBehaviour->targetDistanceRandomRange, c.range);
        EXPECT_TRUE(RunUntil([&] { return AnimatorOf(boss).IsInState(c.windUp); }, 5));
        boss.EndAction();
        EXPECT_EQ(AnimatorOf(boss).GetFloat("ChoseAttack"), 0.0f);
        EXPECT_EQ(boss.AIBehaviour->targetDistanceRandomRange, kTargetRange);
        EXPECT_TRUE(RunUntil([&boss] { return AnimatorOf(boss).IsInState("Idle"); }, 5))
            << "a stopped wind-up goes back to idle";
    }
}

TEST_F(ForkliftTest, TheBoxDropFallsInFrontOfTheTargetCarAndAtItsRightAndLeft) {
    auto& boss = Ready<ForkLiftMiniBossScript>(*miniBoss);
    boss.AIBehaviour->targetScript = match->UserCar;
    boss.ThrowBox();
    std::vector<std::string> aims;
    for (const auto& box : FallingBoxPoolerScript::Instance()->FallingBoxPooler->PooledObjects) {
        if (box->Owner().ActiveSelf()) {
            aims.push_back(box->Target->Name());
            EXPECT_EQ(box->Damage, 0.5f * kDamage);
            EXPECT_EQ(box->Radius, 3.0f);
            EXPECT_EQ(box->BoxOwner, &boss);
        }
    }
    // The comparison covers order as well as number, so a fourth active box or another order in
    // the pool fails it.
    EXPECT_EQ(aims, (std::vector<std::string>{"Front", "Right", "Left"}));
}

// Measures each slam twice, once with the car just inside its reach and once just outside. Radius
// shown and radius hit are separate columns because they differ for the slamming forklift's small
// slam, which shows 0.75 of 8, or 6, yet reaches just 0.5 of 8, or 4.
TEST_F(ForkliftTest, EachSlamShowsAndHitsAtItsOwnRadiusWithItsOwnDamage) {
    auto& boss = Ready<ForkLiftMiniBossScript>(*miniBoss);
    auto& slammer = dynamic_cast<ForkliftSlamEnemy&>(Spawn(*slamming, {40.0f, 0.5f, 0.0f}));
    RunUntil([&slammer] { return slammer.ready; }, 200);
    slammer.AIBehaviour->AIIsEnabled = false;
    struct Case {
        std::string name;
        BaseEnemyClass* forklift;
        void (*slam)(BaseEnemyClass&);
        float scale;
        float reach;
        float damage;
    };
    const float full = kDamage * kSlamModifier;
    const std::vector<Case> cases{
        {"mini-boss slam", &boss, [](BaseEnemyClass& f) { static_cast<ForkLiftMiniBossScript&>(f).Slam(); },
         kSlamRadius, kSlamRadius, full},
        {"mini-boss small slam", &boss,
         [](BaseEnemyClass& f) { static_cast<ForkLiftMiniBossScript&>(f).SmallSlam(); }, 0.75f * kSlamRadius,
         0.75f * kSlamRadius, 0.5f * full},
        {"slamming forklift slam", &slammer,
         [](BaseEnemyClass& f) { static_cast<ForkliftSlamEnemy&>(f).Slam(); }, kSlamRadius, kSlamRadius,
         kDamage},
        {"slamming forklift small slam", &slammer,
         [](BaseEnemyClass& f) { static_cast<ForkliftSlamEnemy&>(f).SmallSlam(); }, 0.75f * kSlamRadius,
         0.5f * kSlamRadius, 0.5f * kDamage},
    };
    std::vector<Hit>& hits = HitsOf(*match->UserCar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* mini = dynamic_cast<ForkLiftMiniBossScript*>(c.forklift);
        const SceneObject& point = mini != nullptr ? *mini->SlamPoint : *slammer.SlamPoint;
        const std::string& effect = mini != nullptr ? mini->SlamVFXID : slammer.SlamVFXID;
        // The test car is 1.5 wide: its side is 0.75 nearer than its centre.
        UserCarBeside(point, c.reach - 0.25f);
        hits.clear();
        c.slam(*c.forklift);
        EXPECT_EQ(hits, (std::vector<Hit>{{-c.damage, DamageType::explosions, c.forklift}}))
            << "within reach";
        EXPECT_FLOAT_EQ(EffectScale(effect), c.scale);
        // For a reach of 8 the centre is now at 9.5 and the near side at 8.75, which is outside;
        // the earlier 7.75 put that side at 7.
        UserCarBeside(point, c.reach + 1.5f);
        hits.clear();
        c.slam(*c.forklift);
        EXPECT_TRUE(hits.empty()) << "out of reach";
        // Called for its side effect: the missed slam may show its effect too, and that must be
        // off before the next case is measured.
        EffectScale(effect);
        RunFor(0.5);  // past the car's grace after a hit
    }
}

TEST_F(ForkliftTest, ASlamWaitsNoMoreThanTwoSecondsToComeNearThenLandsItsSlamsAndCoolsDown) {
    auto& boss = Ready<ForkLiftMiniBossScript>(*miniBoss);
    engine::Animator& animator = AnimatorOf(boss);
    IGameStatics::SeedGameplayRandom(SeedDrawing(99));
    boss.ActionCoolDownTimer = 0.0f;
    boss.AIBehaviour->inVicinity = true;
    ASSERT_TRUE(RunUntil([&boss] { return boss.attacking; }, 5));
    // With the vicinity flag down the target counts as not near, which holds the slam in its
    // approach until the time limit lets it go on.
    boss.AIBehaviour->inVicinity = false;
    ASSERT_TRUE(boss.NextAttackVal);
    ASSERT_TRUE(RunUntil([&animator] { return !animator.GetBool("ChargingAttack"); }, 100));
    const double windUpOver = engine::Time::GameTimeExact();
    ASSERT_TRUE(RunUntil([&animator] { return animator.GetBool("Shooting"); }, 200));
    EXPECT_NEAR(engine::Time::GameTimeExact() - windUpOver, ForkliftSlam::kApproachSeconds,
                1.5 * kPhysicsFrame)
        << "the target never came near";

    // Moved beside the slam point after the approach has ended and before the first slam lands, at
    // 2 units, well inside the small slam's reach of 6.
    UserCarBeside(*boss.SlamPoint, 2.0f);
    std::vector<Hit>& hits = HitsOf(*match->UserCar);
    ASSERT_TRUE(RunUntil([&boss] { return !boss.canDrive; }, 20))
        << "the slam's first event stops the driving";
    ASSERT_TRUE(RunUntil([&boss] { return !boss.attacking; }, 200));
    const float full = kDamage * kSlamModifier;
    EXPECT_EQ(hits, (std::vector<Hit>{{-full, DamageType::explosions, &boss},
                                      {-0.5f * full, DamageType::explosions, &boss},
                                      {-0.5f * full, DamageType::explosions, &boss}}))
        << "a slam and two small ones";
    EXPECT_TRUE(boss.canDrive);
    EXPECT_FALSE(animator.GetBool("Shooting"));
    EXPECT_EQ(animator.GetFloat("ChoseAttack"), 0.0f);
    EXPECT_EQ(boss.AIBehaviour->targetDistanceRandomRange, kTargetRange);
    EXPECT_NEAR(boss.ActionCoolDownTimer, engine::Time::GameTime() + kCoolDown, 1e-4f)
        << "ActionCooldown, not SlamActionCooldown";
}

TEST_F(ForkliftTest, TheSlammingForkliftSlamsOnlyWhenItMayAttackAndLandsASlamAndASmallOne) {
    auto& slammer = Ready<ForkliftSlamEnemy>(*slamming);
    UserCarBeside(*slammer.SlamPoint, 1.0f);
    std::vector<Hit>& hits = HitsOf(*match->UserCar);
    slammer.AIBehaviour->inVicinity = true;
    // This flag is the one thing changed between the two halves: 0.5 s without an attack while it
    // is down, then an attack soon after it is raised.
    slammer.CanAttack = false;
    RunFor(0.5);
    EXPECT_FALSE(slammer.attacking) << "it may not attack";
    slammer.CanAttack = true;
    ASSERT_TRUE(RunUntil([&slammer] { return slammer.attacking; }, 5));
    ASSERT_TRUE(RunUntil([&slammer] { return !slammer.attacking; }, 300));
    EXPECT_EQ(hits, (std::vector<Hit>{{-kDamage, DamageType::explosions, &slammer},
                                      {-0.5f * kDamage, DamageType::explosions, &slammer}}));
    EXPECT_TRUE(slammer.canDrive);
    EXPECT_FALSE(AnimatorOf(slammer).GetBool("Attacking"));
    EXPECT_NEAR(slammer.ActionCoolDownTimer, engine::Time::GameTime() + kCoolDown, 1e-4f);
}

// EndAction sets the cooldown 3 s ahead even with no attack under way. The mini-boss also ignores
// CanAttack, unlike the slamming forklift, so clearing that flag does not hold it back.
TEST_F(ForkliftTest, StoppingTheMiniBossWhileIdleStillRestartsItsCooldown) {
    auto& boss = Ready<ForkLiftMiniBossScript>(*miniBoss);
    boss.CanAttack = false;
    boss.ActionCoolDownTimer = 0.0f;
    boss.EndAction();
    EXPECT_NEAR(boss.ActionCoolDownTimer, engine::Time::GameTime() + kCoolDown, 1e-4f);
    EXPECT_FALSE(boss.attacking);
    // Cleared again because EndAction has just moved it ahead; otherwise the cooldown would hold
    // back the attack that is waited for next.
    boss.ActionCoolDownTimer = 0.0f;
    boss.AIBehaviour->inVicinity = true;
    EXPECT_TRUE(RunUntil([&boss] { return boss.attacking; }, 5)) << "it attacks even while it may not";
}

}  // namespace
}  // namespace enemies::testing
