// The shipped wave scene's first stage on the autopilot, its screens the game's own interface and
// its timelines the pack's: the run from the first wave to the way back to the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>

#include "autoplay/Autopilot.h"
#include "autoplay/tests/ShippedWaveScene.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "hud/PVEUIManager.h"
#include "hud/tests/screens/InRunOffers.h"
#include "modes/PVEGameManager.h"
#include "modes/WaveManager.h"
#include "modes/powerups/PowerUpManager.h"
#include "online/ads/MediationAdvertismentsBase.h"
#include "platform/ads/AdNetwork.h"
#include "platform/native/NativeDevice.h"
#include "testkit/StandInStageRecords.h"
#include "testkit/TemporaryPreferences.h"

namespace {

using platform::AdFormat;
using platform::AdNetwork;

// The wave scene after the start-up: the game statics with the pack's first stage, the profile's
// records of the test's own (the stage never played, so every wave is past its best) and the
// advertisement manager on the ad network's stand-in, every kind loaded.
class WaveRunTest : public autoplay::testing::ShippedWaveSceneTest {
protected:
    void SetUp() override {
        ShippedWaveSceneTest::SetUp();
        records_.stages = {{"Stage1"}};
        records_.selectedStage = "Stage1";
        engine::Random::Seed(11);
        IGameStatics::SeedGameplayRandom(4);  // its first death roll offers the revive
        IGameStatics::SeedLootRandom(5);
        hud::testing::OfferAdsThrough(host_);
        engine::SceneLoader::Get().sceneLoaded.Add(std::function<void(engine::Scene&)>(
            [this](engine::Scene& scene) { menuLoads_ += scene.Name() == "MainMenu" ? 1 : 0; }));
    }

    void TearDown() override {
        hud::testing::WithdrawAds();
        platform::NativeDevice::Device().Reset();
        GameSceneTest::TearDown();
    }

    static AdNetwork& Network() { return AdNetwork::Device(); }

    // Frames, each after the ad network has given its answers, until `done` holds.
    bool Play(const std::function<bool()>& done, int maxFrames) {
        return RunUntil(
            [&done] {
                Network().WaitUntilIdle();
                return done();
            },
            maxFrames);
    }

    static PVEGameManager& Match() { return *PVEGameManager::Instance(); }
    static WaveManager& Rules() { return dynamic_cast<WaveManager&>(*Match().GameModeManager); }
    static PVEUIManager& Interface() { return dynamic_cast<PVEUIManager&>(*Match().UserInterfaceManager); }
    // The user's car out of its start's invincibility and its revive's grace, in a wave with its enemies.
    static bool Fighting() {
        const NewPlayerCar* car = Match().UserCar.Get();
        return car != nullptr && !car->invincible && !car->invulnerable && !car->CheckingDeath &&
               !car->Dead() && Rules().waveActive && !Match().SpawnManager->enemyList.empty();
    }

    hud::testing::ListeningHost host_;
    testkit::TemporaryPreferences device_{"wave-run"};
    testkit::StandInStageRecords records_;
    int menuLoads_ = 0;
};

TEST_F(WaveRunTest, TheFirstWaveStartsTheCarTakesTheReviveDiesAgainAndTheGameOverReturnsToTheMenuOnce) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kWaveScene), nullptr);
    engine::SceneObject::Create("Ads").AddComponent<MediationAdvertismentsBase>();
    Autopilot::Start();
    ASSERT_TRUE(Play([] { return PVEGameManager::Instance() != nullptr && Fighting(); }, 30 * 20))
        << "the first wave is called from the wave display's timeline";
    EXPECT_EQ(Rules().actualCurrentWaveNumber, 0);

    Match().UserCar->KillCharacter();
    ASSERT_TRUE(
        Play([] { return Interface().ReviveScript->reviveMenuCanvas->Owner().ActiveInHierarchy(); }, 30))
        << "the seeded roll offers the revive";
    ASSERT_TRUE(Play([this] { return !records_.revives.empty() && Fighting(); }, 30 * 20))
        << "the autopilot takes the revive by the video";
    EXPECT_EQ(records_.revives.front().type, IStageRecords::ReviveType::WatchAd);
    EXPECT_EQ(Network().CountOf(platform::AdRequest::Kind::Show, AdFormat::Rewarded), 1);

    Match().UserCar->KillCharacter();
    ASSERT_TRUE(Play([] { return Rules().isGameOver; }, 30 * 5));
    EXPECT_FALSE(Rules().gameEnded) << "the run is lost";
    ASSERT_TRUE(Play([this] { return menuLoads_ > 0; }, 30 * 60))
        << "the autopilot returns from the game over";
    RunFor(2.0);
    EXPECT_EQ(menuLoads_, 1);
    EXPECT_EQ(records_.revives.size(), 1u);
    EXPECT_EQ(records_.finishedRuns, std::vector<bool>{false});
}

// Round 1 of the first stage as shipped: two waves, the second ending in a level-up, then the Hive;
// the round ends in the store, which the wave mode waits on, and round 2 begins on the stage's next
// map. The autopilot clears the waves, picks a card and leaves the store, each through its button.
TEST_F(WaveRunTest, TheAutopilotPlaysRoundOneThroughTheLevelUpsCardAndTheRoundsStoreIntoRoundTwo) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kWaveScene), nullptr);
    engine::SceneObject::Create("Ads").AddComponent<MediationAdvertismentsBase>();
    Autopilot::Start();
    ASSERT_TRUE(Play([] { return PVEGameManager::Instance() != nullptr && Fighting(); }, 30 * 20));
    const double started = engine::Time::GameTimeExact();
    bool chose = false;
    ASSERT_TRUE(Play(
        [&chose] {
            chose = chose || Interface().powerUpScreen->CheckReady();
            return Rules().isGameOver || (Rules().actualCurrentWaveNumber == 2 && Fighting());
        },
        30 * 200))
        << "wave " << Rules().actualCurrentWaveNumber;
    ASSERT_FALSE(Rules().isGameOver);
    const double played = engine::Time::GameTimeExact() - started;
    EXPECT_GT(played, 20.0) << "ten enemies of 300 and 400 take their time";
    EXPECT_LT(played, 180.0);
    EXPECT_TRUE(chose);
    const auto& list = dynamic_cast<PowerUpManager&>(*Match().PowerUpManager).powerupList;
    EXPECT_EQ(std::count_if(list.begin(), list.end(),
                            [](const auto& powerUp) {
                                return powerUp->allowedStack < powerUp->PowerupData->allowedStack;
                            }),
              1)
        << "one card picked";
    EXPECT_FALSE(Rules().leveling);
    EXPECT_TRUE(records_.revives.empty()) << "the car came through unrevived";

    const InGameGarageUIScript& store = *Interface().GarageScript;
    ASSERT_TRUE(Play([&store] { return Rules().isGameOver || store.buying; }, 30 * 240))
        << "the Hive still stands, its brood " << Match().SpawnManager->enemyList.size();
    ASSERT_FALSE(Rules().isGameOver);
    EXPECT_LT(engine::Time::GameTimeExact() - started, 360.0);
    EXPECT_EQ(std::count_if(records_.kills.begin(), records_.kills.end(),
                            [](const auto& kill) {
                                return kill.enemy == "HiveSpawningEnemy" &&
                                       kill.category == EnemyCategory::MiniBoss;
                            }),
              1)
        << "the round ends on the Hive's death";

    // The visit, until the store's leave button is tapped: its offers come out over the arena, and the
    // round waits without a wave.
    bool offersOut = false;
    bool waited = true;
    ASSERT_TRUE(Play(
        [&] {
            offersOut = offersOut || (store.garageStoreCanvas->Owner().ActiveInHierarchy() &&
                                      store.resourceItem->Owner().ActiveInHierarchy() &&
                                      store.healPowerUpItem->Owner().ActiveInHierarchy());
            waited =
                waited && (!store.buying || (Rules().endRoundRoutine.Running() && !Rules().roundActive &&
                                             !Rules().waveActive && Match().SpawnManager->enemyList.empty()));
            return !store.buying;
        },
        30 * 30))
        << "the store is left";
    EXPECT_TRUE(offersOut);
    EXPECT_TRUE(waited);
    EXPECT_FALSE(store.garageStoreCanvas->Owner().ActiveInHierarchy());
    const auto left = records_.EventsNamed("BuyIngameStore");
    ASSERT_EQ(left.size(), 1u) << "one leave by the button, with no local purse to buy from";
    EXPECT_EQ(std::get<std::string>(left.front().parameters.at(0).second), "None");

    bool reopened = false;
    ASSERT_TRUE(Play(
        [&] {
            reopened = reopened || store.buying;
            return Rules().isGameOver || (Rules().roundActive && Fighting());
        },
        30 * 30))
        << "round 2's first wave";
    ASSERT_FALSE(Rules().isGameOver);
    EXPECT_FALSE(reopened) << "one visit a round";
    EXPECT_EQ(Rules().roundNumber, 1);
    EXPECT_EQ(Rules().actualCurrentWaveNumber, 3);
    EXPECT_EQ(Match().currentMapIndex, 1);
    EXPECT_TRUE(Match().CurrentMap()->Owner().ActiveInHierarchy());
    EXPECT_FALSE(Match().mapList.front()->Owner().ActiveInHierarchy());
}

}  // namespace
