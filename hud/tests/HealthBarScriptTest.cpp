/*
 * Checks a car's health bar: where its dividers stand, how the fill follows the health and how a
 * white trail catches up after hits. The fill jumps at once on each change, while the trail waits,
 * then moves in legs that aim at a fill position, and a heal ends that movement. These tests run
 * on a bar made from the template, stepping frames of a tenth of a second to reach exact points of
 * the trail. The remaining tests load car and enemy templates and check that their links point
 * into the same instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "enemies/ai/NavigatorChild.h"
#include "enemies/ai/NormalMovement.h"
#include "enemies/base/MovingEnemyClass.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "hud/HealthBarScript.h"
#include "hud/tests/InterfaceFixture.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "testkit/GameScene.h"

namespace hud::testing {
namespace {

using engine::Vec2;

// The pack's bar is 200 units wide.
constexpr float kWidth = 200.0f;

// The bar is made from the interface template and held by reference, so the tests see the sizes
// and child objects that the template gives it.
class HealthBarScriptTest : public InterfaceTest {
protected:
    HealthBarScriptTest() : bar(*Make("Interface/HealthBar").GetComponent<HealthBarScript>()) {}

    // Inactive dividers stay in the list for later use, so only the active ones count as shown.
    std::vector<float> ActiveDividerPositions() const {
        std::vector<float> positions;
        for (const engine::Ref<engine::RectTransform>& divider : bar.healthBarDividerList) {
            if (divider->Owner().ActiveSelf()) {
                positions.push_back(divider->anchoredPosition.x);
            }
        }
        return positions;
    }

    // Both offsets are 0 at full health and fall to the left; the trail is to the right of the
    // fill while it still has to catch up.
    float Trail() const { return bar.healthBarFillWhite->anchoredPosition.x; }
    float Fill() const { return bar.healthBarFill->anchoredPosition.x; }

    HealthBarScript& bar;
};

struct DividerCase {
    float maxHealth;
    float step;
    int dividers;
};

// The cases run on one bar in turn, so they also check that a layout with fewer dividers hides
// those left from the one before.
TEST_F(HealthBarScriptTest, DividersMarkEveryStepButNoneWithin30HealthOfTheFullEnd) {
    const DividerCase cases[] = {
        {1000, 100, 9},   // 10 % to 90 % of the width
        {1420, 100, 13},  // the rest beyond the fourteenth would be 20
        {1520, 200, 7},   // the rest 120 keeps the seventh
        {3000, 200, 14},  // the fifteenth would sit on the full end
        {100, 100, 0},
    };
    for (const DividerCase& layout : cases) {
        SCOPED_TRACE(layout.maxHealth);
        bar.ArrangeDividers(layout.maxHealth);
        EXPECT_EQ(bar.dividerParsing, layout.step);
        std::vector<float> expected;
        for (int i = 1; i <= layout.dividers; ++i) {
            // Positions count from the bar's centre. At 1000 health a step of 100 is 20 units, so
            // the first divider is at -80 and the ninth at 80.
            expected.push_back(kWidth / layout.maxHealth * layout.step * static_cast<float>(i) -
                               kWidth / 2.0f);
        }
        const std::vector<float> positions = ActiveDividerPositions();
        ASSERT_EQ(positions.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(positions[i], expected[i], 1e-3f) << "divider " << i + 1;
        }
    }
    // Grown two at a time to the most that was ever asked for, and never shrunk.
    EXPECT_EQ(bar.healthBarDividerList.size(), 14u);
    for (const engine::Ref<engine::RectTransform>& divider : bar.healthBarDividerList) {
        EXPECT_EQ(divider->Owner().Parent(), &bar.healthBar->Owner());
    }
}

TEST_F(HealthBarScriptTest, AMaximumHealthOfZeroShowsNoDividersAndSaysWhy) {
    // Lays out nine dividers first, so the next call has something to hide. A maximum of zero
    // gives no width per health point, so no position can be worked out.
    bar.ArrangeDividers(1000);
    const engine::LogCapture log;
    bar.ArrangeDividers(0);
    EXPECT_TRUE(ActiveDividerPositions().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[HealthBarScript]::ArrangeDividers"));
}

TEST_F(HealthBarScriptTest, TheFillSlidesLeftByTheMissingShareOfItsWidth) {
    // A quarter of the health leaves three quarters missing, and 0.75 of 200 units is 150 to the
    // left.
    bar.DecreaseHealth(0.25f);
    EXPECT_FLOAT_EQ(Fill(), -150.0f);
    EXPECT_EQ(bar.targetBarPosition, Vec2(-150, 0));
    bar.IncreaseHealth(1.0f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FLOAT_EQ(Trail(), 0.0f);
}

// The first leg keeps the target of the hit that began it. The hits that follow neither restart
// the delay nor bend that leg; they are caught up by a second leg.
TEST_F(HealthBarScriptTest, ABurstOfHitsMovesTheTrailOnceASecondLaterThenChasesTheLastHit) {
    bar.DecreaseHealth(0.8f);  // t = 0: fill at -40
    // Two frames are 0.2 s, so the second and third hits fall well inside the first hit's
    // one-second delay.
    engine_->RunFrames(2);
    bar.DecreaseHealth(0.6f);
    engine_->RunFrames(2);
    bar.DecreaseHealth(0.5f);  // t = 0.4: fill at -100
    EXPECT_FLOAT_EQ(Fill(), -100.0f);

    engine_->RunFrames(5);  // t = 0.9
    EXPECT_FLOAT_EQ(Trail(), 0.0f) << "the trail waits a second after the first hit";
    engine_->RunFrames(6);  // t = 1.5
    EXPECT_NEAR(Trail(), -20.0f, 1e-3f) << "halfway to where the fill was at the first hit";
    engine_->RunFrames(5);  // t = 2.0
    EXPECT_NEAR(Trail(), -40.0f, 1e-3f);
    // The second leg goes from -40 to -100 in one second, so half a second in it has covered 30 of
    // the 60 units.
    engine_->RunFrames(5);  // t = 2.5
    EXPECT_NEAR(Trail(), -70.0f, 1e-3f) << "chasing the last hit, without another delay";
    engine_->RunFrames(5);  // t = 3.0
    EXPECT_NEAR(Trail(), -100.0f, 1e-3f);
    engine_->RunFrames(20);
    EXPECT_NEAR(Trail(), -100.0f, 1e-3f);
    EXPECT_FALSE(engine::Tweens::IsTweening(*bar.healthBarFillWhite));
}

TEST_F(HealthBarScriptTest, AHealWhileTheTrailMovesStopsItAtTheFill) {
    bar.DecreaseHealth(0.5f);
    engine_->RunFrames(15);  // t = 1.5: the trail halfway to -100
    ASSERT_NEAR(Trail(), -50.0f, 1e-3f);
    // The new fill, -20, is to the right of the trail at -50. The trail is put there and its
    // movement ended, or it would go on left to -100 beneath a fuller bar.
    bar.IncreaseHealth(0.9f);
    EXPECT_FLOAT_EQ(Fill(), -20.0f);
    EXPECT_FLOAT_EQ(Trail(), -20.0f);
    engine_->RunFrames(30);
    EXPECT_FLOAT_EQ(Trail(), -20.0f);
    EXPECT_FALSE(engine::Tweens::IsTweening(*bar.healthBarFillWhite));
}

TEST_F(HealthBarScriptTest, ABarGoneWhileItsTrailMovesLeavesTheLegToEndWithNothingToChase) {
    bar.DecreaseHealth(0.8f);
    engine_->RunFrames(15);  // t = 1.5: the trail's first leg halfway to -40
    bar.DecreaseHealth(0.5f);
    // Taken before the bar is destroyed, because the trail's transform outlives the component and
    // is still moving.
    engine::RectTransform& trail = *bar.healthBarFillWhite;
    engine::Destroy(bar);
    // Three seconds would be enough for the rest of the first leg and a whole second one, which
    // would have ended at -100.
    engine_->RunFrames(30);
    EXPECT_NEAR(trail.anchoredPosition.x, -40.0f, 1e-3f) << "no leg after the bar went";
    EXPECT_FALSE(engine::Tweens::IsTweening(trail));
}

TEST_F(HealthBarScriptTest, ChargingUpShowsTheGlowAndClearingItHidesIt) {
    EXPECT_FALSE(bar.ChargedUpAnimation->ActiveSelf());
    // The state and the glow object are checked together, since the setter has to keep them in
    // step.
    bar.SetChargedUp(true);
    EXPECT_TRUE(bar.ChargedUp());
    EXPECT_TRUE(bar.ChargedUpAnimation->ActiveSelf());
    bar.SetChargedUp(false);
    EXPECT_FALSE(bar.ChargedUpAnimation->ActiveSelf());
}

class PlayerCarTest : public testkit::GameSceneTest {
protected:
    PlayerCarTest()
        : GameSceneTest(RegisterProfileContent,
                        {"templates/Cars", "templates/Effects", "templates/Interface", "templates/Specials",
                         "assets/Vehicles", "assets/Interface", "assets/Specials"},
                        0.1) {}
};

// Compares the pointers, so a link to a bar of another object would fail even though it is a valid
// health bar.
TEST_F(PlayerCarTest, ThePlayerCarsTemplateLinksItsCarToTheHealthBarItCarries) {
    engine::SceneObject& root = Instantiate("Cars/PlayerCar");
    const NewPlayerCar* car = root.FindChild("Vehicle")->GetComponent<NewPlayerCar>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->healthScript.Get(), root.FindChild("HealthBar")->GetComponent<HealthBarScript>());
}

class EnemyCarTest : public testkit::GameSceneTest {
protected:
    EnemyCarTest()
        : GameSceneTest(
              RegisterProfileContent,
              {"templates/Enemies", "templates/Effects", "templates/Interface", "assets/Vehicles",
               "assets/Interface", "assets/Enemies", "templates/Mines", "templates/Tar",
               "templates/Explosions", "assets/Tar", "assets/Explosions", "templates/Attachments",
               "templates/Throwables", "assets/Throwables", "templates/Bullets", "templates/FireTrail"},
              0.1) {}
};

TEST_F(EnemyCarTest, TheWaveScenesCatalogueHoldsADrivingEnemyWhoseTemplateLinksItsHealthBar) {
    EnemyDataScriptable* catalogue = content_->FindAsset<EnemyDataScriptable>("Enemies/EnemyData");
    ASSERT_NE(catalogue, nullptr);
    // Done before the lookup by ID, so that Find has its data; the enemy's template is then taken
    // from the entry it returns.
    catalogue->InitializeEnemyData();
    const NormalEnemyScriptable* sedan = catalogue->Find("SedanNormalEnemy");
    ASSERT_NE(sedan, nullptr);
    engine::SceneObject& root = *engine::Instantiate(sedan->enemyPrefab);
    const engine::SceneObject& vehicle = *root.FindChild("Vehicle");
    const MovingEnemyClass* enemy = vehicle.GetComponent<MovingEnemyClass>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->healthScript.Get(), root.FindChild("HealthBar")->GetComponent<HealthBarScript>());
    const NormalMovement* driver = vehicle.GetComponent<NormalMovement>();
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->navigatingStuff.Get(), nullptr);
    // The navigator and its driver must point at each other within this instance, so the link is
    // followed in both directions.
    EXPECT_EQ(driver->navigatingStuff->dataTarget.Get(), driver);
    EXPECT_NE(driver->navigatingStuff->meshAgent.Get(), nullptr);
}

TEST_F(EnemyCarTest, EveryEnemyOfTheCatalogueLinksItsHealthBar) {
    EnemyDataScriptable* catalogue = content_->FindAsset<EnemyDataScriptable>("Enemies/EnemyData");
    ASSERT_NE(catalogue, nullptr);
    for (const engine::AssetRef<NormalEnemyScriptable>& kind : catalogue->normalEnemyList) {
        engine::SceneObject& root = *engine::Instantiate(kind->enemyPrefab);
        // Asks for the base class, so an enemy in the list does not have to be a moving one to
        // pass.
        const BaseEnemyClass* enemy = root.FindChild("Vehicle")->GetComponent<BaseEnemyClass>();
        ASSERT_NE(enemy, nullptr) << kind->ID;
        EXPECT_EQ(enemy->healthScript.Get(), root.FindChild("HealthBar")->GetComponent<HealthBarScript>())
            << kind->ID;
    }
}

}  // namespace
}  // namespace hud::testing
