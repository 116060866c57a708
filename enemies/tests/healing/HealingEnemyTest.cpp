/*
 * Runs a healer's whole action against one other enemy placed at a chosen distance, once for each
 * HealCase. The test fills the healer's kind, spawns both enemies, switches their AI off and then
 * sets by hand the state that lets the healer act. From there it follows the action through the
 * shake, the end of the wind-up, the heal and the new cooldown.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/healing/HealingEnemyScript.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

constexpr float kHeal = 30.0f;
constexpr float kWindUp = 0.4f;

struct HealCase {
    std::string name;
    EnemyType wounded;  // the kind of the wounded enemy
    float reach;        // from the healer to the nearest of the wounded enemy's collider
    bool healed;
};

class Heals : public EnemySceneTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(Heals, ReachEveryOtherEnemyWithinFiveUnitsThatIsNoHealer) {
    const HealCase& c = GetParam();
    Match();
    Arena();
    match->UserCar->Owner().Parent()->SetPosition({0.0f, 0.5f, 10.0f});
    auto& medicKind =
        Kind<HealingEnemyScriptable>("Medic", EnemyType::HealingEnemy, "Enemies/Cars/HealingEnemy");
    medicKind.BaseDamage = kHeal;
    medicKind.attackAnticipation = kWindUp;
    medicKind.CoolDown = 10.0f;
    medicKind.ShakeSpeed = 40.0f;
    medicKind.ShakeAmount = 0.05f;
    // In the case of another healer both enemies come from the one medic kind; the cast gives both
    // branches of the conditional the same type.
    NormalEnemyScriptable& woundedKind =
        c.wounded == EnemyType::HealingEnemy ? static_cast<NormalEnemyScriptable&>(medicKind) : Kind("Sedan");
    // Side on, so that its nearest point is half its width nearer than its centre.
    auto& wounded = Spawn(woundedKind, {c.reach + 0.75f, 0.5f, 0.0f});
    auto& healer = dynamic_cast<HealingEnemyScript&>(Spawn(medicKind, {0.0f, 0.5f, 0.0f}));
    for (MovingEnemyClass* enemy : {&wounded, static_cast<MovingEnemyClass*>(&healer)}) {
        enemy->AIBehaviour->AIIsEnabled = false;
    }
    ASSERT_TRUE(RunUntil([&] { return wounded.ready && healer.ready; }, 100));
    // Both start at 40, so a heal shows as 40 + 30 = 70 and its absence as an unchanged 40.
    wounded.SetHealth(40.0f);
    healer.SetHealth(40.0f);
    healer.AIBehaviour->inVicinity = true;
    healer.ActionCoolDownTimer = 0.0f;

    ASSERT_TRUE(RunUntil([&healer] { return healer.attacking; }, 50));
    const double started = engine::Time::GameTimeExact();
    EXPECT_TRUE(healer.shake);
    ASSERT_TRUE(RunUntil([&healer] { return !healer.attacking; }, 100));
    // The end is noticed only between frames, so the measured time may be off by one physics
    // frame; the tiny extra absorbs rounding.
    EXPECT_NEAR(engine::Time::GameTimeExact() - started, kWindUp, kPhysicsFrame + 1e-6);
    EXPECT_TRUE(healer.healingVFX->HealingAnimator->GetBool("Heal"));
    EXPECT_EQ(healer.chassisTransform->LocalPosition(), healer.defaultChassisPosition) << "settled back";
    EXPECT_FLOAT_EQ(wounded.Health(), c.healed ? 40.0f + kHeal : 40.0f);
    EXPECT_FLOAT_EQ(healer.Health(), 40.0f) << "never itself";
    // The timer holds the game time at which the cooldown ends, not the time left, which is why 0
    // above let the healer act at once.
    EXPECT_NEAR(healer.ActionCoolDownTimer, engine::Time::GameTime() + 10.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Reach, Heals,
                         ::testing::Values(HealCase{"within reach", EnemyType::NormalEnemy, 4.9f, true},
                                           HealCase{"out of reach", EnemyType::NormalEnemy, 5.1f, false},
                                           HealCase{"another healer", EnemyType::HealingEnemy, 2.0f, false}),
                         engine::testing::CaseName{});

}  // namespace
}  // namespace enemies::testing
