#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "autoplay/Autopilot.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/specials/SpecialAttack.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/tutorial/InGameTutorial.h"
#include "hud/tutorial/PVEUITutorialManager.h"
#include "interfaces/modes/IMapScript.h"
#include "menus/MenusContent.h"
#include "modes/tutorial/GameManagerTutorial.h"
#include "modes/tutorial/WaveManagerTutorial.h"
#include "platform/native/NativeDevice.h"
#include "profile/GameStatics.h"
#include "testkit/GameScene.h"
#include "testkit/TemporaryPreferences.h"

namespace {

constexpr int kTutorialScene = 3;

// The shipped tutorial scene after the start-up, played on the autopilot by a player who presses each
// tip's control as it shows.
class TutorialRunTest : public testkit::GameSceneTest {
protected:
    TutorialRunTest()
        : GameSceneTest(RegisterMenusContent, {"assets", "templates", "scenes/TutorialScene.json"},
                        1.0 / 30.0) {}

    void SetUp() override {
        GameSceneTest::SetUp();
        statics_.CarsSciptable = content_->FindAsset<CarsData>("Catalogues/CarsData");
        statics_.DropsScriptable = content_->FindAsset<Drops>("Items/Drops");
        engine::Random::Seed(11);
        IGameStatics::SeedGameplayRandom(11);
    }

    void TearDown() override {
        platform::NativeDevice::Device().Reset();
        GameSceneTest::TearDown();
    }

    static GameManagerTutorial& Match() { return *GameManagerTutorial::Instance(); }
    static PVEUITutorialManager& Interface() {
        return *dynamic_cast<PVEUITutorialManager*>(Match().UserInterfaceManager.Get());
    }

    // Presses what the showing tip teaches: the continue button, else the special button once the
    // special is ready, else the drive pedal. True when it fired the special.
    static bool PressTipControl() {
        InGameTutorial& tips = *Interface().tutorial;
        if (!tips.Owner().ActiveSelf()) {
            return false;
        }
        InGameControlsUIScript& controls = *Interface().ControlsPanel();
        if (tips.ContinueButton->onClick.ListenerCount() > 0) {
            tips.ContinueButton->onClick.Invoke();
        } else if (controls.specialAttackButton->onClick.ListenerCount() > 0) {
            if (Match().UserCar->SpecialAttackReady) {
                controls.ShootSpecial();
                controls.specialAttackButton->onClick.Invoke();
                return true;
            }
        } else {
            controls.DrivingButton->onPress.Raise();
        }
        return false;
    }

    testkit::TemporaryPreferences device_{"tutorial-run"};
    GameStatics& statics_ = engine::SceneObject::Create("GameStatics").AddComponent<GameStatics>();
};

TEST_F(TutorialRunTest, TheFirstWavesPointsLieWithinTheSpecialAttacksReachOfTheSpawn) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kTutorialScene), nullptr);
    ASSERT_TRUE(RunUntil([] { return GameManagerTutorial::Instance() && Match().UserCar; }, 90));
    const WaveManagerTutorial& rules = *Match().TutorialRules;
    const IMapScript& map = *Match().CurrentMap();
    const StageScriptable& stage = *Match().TutorialStage;
    const EnemyFormations& first = *stage.StageRounds[0].waves[0];
    const engine::Vec3 spawn = map.playerSpawnPoint->Position();
    const float reach = Match().UserCar->specialAttackScript->radius;
    for (int i = 0; i < first.enemyNumbers[0]; ++i) {
        const int point = rules.FirstWaveSpawnIndex + 2 * i;
        ASSERT_LT(point, static_cast<int>(map.spawnPoints.size()));
        const engine::Vec3 at = map.spawnPoints[static_cast<std::size_t>(point)]->Position();
        EXPECT_LT(std::hypot(at.x - spawn.x, at.z - spawn.z), reach) << "point " << point;
    }
    const EnemyFormations& second = *stage.StageRounds[0].waves[1];
    EXPECT_LE(rules.SecondWaveSpawnIndex + second.enemyNumbers[0], static_cast<int>(map.spawnPoints.size()));
}

TEST_F(TutorialRunTest, TheIntroHoldsTheRunAndOneSpecialFromTheSpawnClearsTheFirstWave) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kTutorialScene), nullptr);
    Autopilot::Start();
    ASSERT_TRUE(
        RunUntil([] { return GameManagerTutorial::Instance() && Interface().tutorial->Owner().ActiveSelf(); },
                 30 * 5));
    WaveManagerTutorial& rules = *Match().TutorialRules;
    RunFor(3.0);
    EXPECT_FALSE(rules.gameStarted) << "the intro holds the game mode";
    const engine::Vec3 start = Match().UserCar->Owner().Position();

    int specials = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            specials += PressTipControl() ? 1 : 0;
            return rules.actualCurrentWaveNumber == 1;
        },
        30 * 30));
    EXPECT_EQ(specials, 1) << "one special attack cleared wave 0";
    const engine::Vec3 at = Match().UserCar->Owner().Position();
    EXPECT_LT(std::hypot(at.x - start.x, at.z - start.z), 1.0f) << "fired from the spawn point";
}

}  // namespace
