#include <gtest/gtest.h>

#include "modes/powerups/PowerUpManager.h"
#include "modes/tests/pickups/VersusPickupsScene.h"
#include "modes/tests/versus/VersusScene.h"

namespace {

// A whole versus match on the versus map, with the versus pools, the match's power-ups and opponents
// that all go collecting.
class VersusMatchPickupsTest : public modes::testing::VersusSceneTest {
protected:
    VersusMatchPickupsTest() : VersusSceneTest(modes::testing::PickupFolders()) {
        registry_.Add<testkit::StandInSmallIcon>();  // copied as a live template by the icon pool
        IGameStatics::SeedLootRandom(11);
    }

    void SetUp() override {
        VersusSceneTest::SetUp();
        maps_.mapPrefabs = {Template("Maps/PVPMap")};
    }

    ::PoolingManager& AddPools(engine::SceneObject& poolRoot) override {
        return modes::testing::AddVersusPools(poolRoot, *content_);
    }

    // The match built and started, before it has built its power-ups and drawn its opponents' trees.
    void PlayCollecting() {
        Start();
        auto& powerUps = engine::SceneObject::Create("PowerUpManager").AddComponent<PowerUpManager>();
        powerUps.ScriptablePowerUpList =
            content_->FindAsset<PowerupLootTableScriptable>("MatchPowerups/MatchTable");
        match->PowerUpManager = powerUps;
        rules->AIBehaviourList = {content_->FindAsset<engine::bt::BehaviourTreeAsset>("Opponents/Collector")};
        ASSERT_TRUE(RunUntil([this] { return rules->gameStarted; }, 300)) << "the match never started";
    }
};

TEST_F(VersusMatchPickupsTest, TheMatchSetsOutTheMapsPickupsAndTheOpponentsThatTakeThemAreTalliedAndGranted) {
    PlayCollecting();
    EXPECT_EQ(rules->GetPickupCount(static_cast<int>(Pickups::Powerup)), 4);
    EXPECT_EQ(rules->GetPickupCount(static_cast<int>(Pickups::Special)), 2);

    RunFor(60.0);
    int tallied = 0;
    int granted = 0;
    for (std::size_t car = 1; car < spawner->enemyList.size(); ++car) {
        tallied += rules->Players.at(car).PlayerPickupTotal;
        granted += CarAt(car).GetPowerUpCount();
    }
    EXPECT_GT(tallied, 0);
    EXPECT_GT(granted, 0) << "a power-up pickup an opponent took spun and granted its power-up";
    EXPECT_EQ(rules->Players.front().PlayerPickupTotal, 0) << "the user's car stood still";
}

}  // namespace
