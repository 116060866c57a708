#pragma once
// A versus match of real parts: the match manager, the versus rules, the spawner, the pack's shared
// maps as the versus stage's, the test car as the user's car and the pack's computer-driven car with
// the opponents' trees for the three opponents, the item catalogue of the pack and the test kit's
// stage records. The lobby's records are P, Q and R; a test may change them before Start. The gameplay
// generator is seeded.
//
// The test gives the match its interface and input (AddInterface) and may give it other pools
// (AddPools). Header only, for the tests of modes and the libraries above it, which link modes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "engine/ai/BehaviourTreeAsset.h"
#include "engine/core/Random.h"
#include "modes/Drops.h"
#include "modes/PVPGameManager.h"
#include "modes/PVPGameModeManager.h"
#include "modes/SpawnManager.h"
#include "modes/versus/PVPStage.h"
#include "testkit/MatchScene.h"
#include "testkit/StandInStageRecords.h"

namespace testkit {

class VersusMatchTest : public MatchSceneTest {
protected:
    // `more` folders of the pack beside the versus match's own, with the types of `registration`.
    explicit VersusMatchTest(std::vector<std::string> more = {},
                             Registration registration = RegisterModesContent)
        : MatchSceneTest(WithVersusFolders(std::move(more)), registration) {}

    static std::vector<std::string> WithVersusFolders(std::vector<std::string> folders) {
        folders.insert(folders.end(),
                       {"templates/Cars/AICar.json", "assets/Opponents", "templates/Maps", "templates/Drops",
                        "assets/Drops", "assets/Items", "assets/Maps", "assets/Navigation"});
        return folders;
    }

    // The match's pools on their object.
    virtual ::PoolingManager& AddPools(engine::SceneObject& poolRoot) {
        return poolRoot.AddComponent<::PoolingManager>();
    }
    // Gives the match its interface and its input (match->UserInterfaceManagerObject and
    // match->PlayerInputObject).
    virtual void AddInterface() = 0;

    void SetUp() override {
        MatchSceneTest::SetUp();
        car_->AICarTemplate = Template("Cars/AICar");
        statics_.catalogueCars = {car_, car_};
        statics_.catalogue = content_->FindAsset<Drops>("Items/Drops");
        statics_.displayName = "Ana";
        maps_.mapPrefabs = {Template("Maps/Yard")};
        stage_.PVPMap = &maps_;
        stage_.PvPPlayerList = {{"P", 0, 3}, {"Q", 1, 4}, {"R", 0, 5}};
        IGameStatics::SeedGameplayRandom(11);
        engine::Random::Seed(11);
    }

    // Builds the match's scene; the match manager wakes at once and starts in the frames run.
    void Start(float matchLength = 240.0f, bool infinite = false) {
        engine::SceneObject& root = engine::SceneObject::Create("GameManager");
        root.SetActive(false);
        match = &root.AddComponent<PVPGameManager>();
        match->CurrentStageData = &stage_;
        match->PlayerColors = {engine::colors::Red, engine::Color{0, 1, 0}, engine::Color{0, 0, 1},
                               engine::Color{1, 1, 0}};
        engine::SceneObject& poolRoot = engine::SceneObject::Create("PoolingManager");
        ::PoolingManager& pools = AddPools(poolRoot);
        pools.VFXPoolerParent = engine::SceneObject::Create("Effects", &poolRoot);
        pools.AudioObjectPrefab = Template("Audio/AudioObject");
        match->PoolingManagerObject = poolRoot;
        engine::SceneObject& rulesRoot = engine::SceneObject::Create("GameModeManager");
        rules = &rulesRoot.AddComponent<PVPGameModeManager>();
        rules->MatchLength = matchLength;
        rules->InfiniteTimer = infinite;
        for (const char* tree : {"Opponents/Hunter", "Opponents/Collector", "Opponents/Cautious"}) {
            rules->AIBehaviourList.emplace_back(content_->FindAsset<engine::bt::BehaviourTreeAsset>(tree));
        }
        match->GameModeManagerObject = rulesRoot;
        engine::SceneObject& spawnRoot = engine::SceneObject::Create("SpawnManager");
        spawner = &spawnRoot.AddComponent<SpawnManager>();
        match->SpawnManagerObject = spawnRoot;
        AddInterface();
        root.SetActive(true);
    }

    // Starts the match and runs it until the intro has started it.
    void Play(float matchLength = 240.0f, bool infinite = false) {
        Start(matchLength, infinite);
        ASSERT_TRUE(RunUntil([this] { return rules->gameStarted; }, 300)) << "the match never started";
    }

    NewPlayerCar& CarAt(std::size_t index) const {
        return *dynamic_cast<NewPlayerCar*>(spawner->enemyList.at(index).Get());
    }

    StageScriptable maps_;
    PVPStage stage_;
    StandInStageRecords records_;

    PVPGameManager* match = nullptr;
    PVPGameModeManager* rules = nullptr;
    SpawnManager* spawner = nullptr;
};

}  // namespace testkit
