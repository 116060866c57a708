#pragma once
// A versus match of real parts for the versus rules' tests: the match manager, the versus rules, the
// spawner, the pack's shared maps as the versus stage's, the test car as the user's car, the pack's
// computer-driven car with the opponents' trees for every opponent, the item catalogue of the pack, the test
// kit's versus interface and stage records. The lobby's records are P, Q and R; the test may change them
// before Start.

#include <string>
#include <utility>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "modes/Drops.h"
#include "modes/PVPGameManager.h"
#include "modes/PVPGameModeManager.h"
#include "modes/SpawnManager.h"
#include "modes/tests/MatchScene.h"
#include "modes/versus/PVPStage.h"
#include "testkit/StandInStageRecords.h"
#include "testkit/StandInVersusInterface.h"

namespace modes::testing {

using engine::SceneObject;

class VersusInput : public IAVCNewInput {
public:
    void Initialize(NewPlayerCar* /*inputOwner*/) override {}
    void PlayerInputLateUpdate() override {}
};

class VersusSceneTest : public MatchSceneTest {
protected:
    // `more` folders of the pack beside the versus match's own.
    explicit VersusSceneTest(std::vector<std::string> more = {})
        : MatchSceneTest(WithVersusFolders(std::move(more))) {}

    static std::vector<std::string> WithVersusFolders(std::vector<std::string> folders) {
        folders.insert(folders.end(), {"templates/Cars/AICar.json", "assets/Opponents", "templates/Maps",
                                       "templates/Drops", "assets/Drops", "assets/Items", "assets/Maps",
                                       "assets/Navigation", "assets/Interface/Versus"});
        return folders;
    }

    // The match's pools on their object; the pickup tests put the versus pools there.
    virtual ::PoolingManager& AddPools(SceneObject& poolRoot) {
        return poolRoot.AddComponent<::PoolingManager>();
    }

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

    // The user's weapon at that level, and the car at that level.
    void Equip(int weaponLevel, int carLevel) {
        statics_.owned.at(statics_.equipped.weapon).SelectedLevel = weaponLevel;
        car_->level = carLevel;
    }

    // Builds the match's scene; the match manager wakes at once and starts in the frames run.
    void Start(float matchLength = 240.0f, bool infinite = false) {
        SceneObject& root = SceneObject::Create("GameManager");
        root.SetActive(false);
        match = &root.AddComponent<PVPGameManager>();
        match->CurrentStageData = &stage_;
        match->PlayerColors = {engine::colors::Red, engine::Color{0, 1, 0}, engine::Color{0, 0, 1},
                               engine::Color{1, 1, 0}};
        SceneObject& poolRoot = SceneObject::Create("PoolingManager");
        ::PoolingManager& pools = AddPools(poolRoot);
        pools.VFXPoolerParent = SceneObject::Create("Effects", &poolRoot);
        pools.AudioObjectPrefab = Template("Audio/AudioObject");
        match->PoolingManagerObject = poolRoot;
        SceneObject& rulesRoot = SceneObject::Create("GameModeManager");
        rules = &rulesRoot.AddComponent<PVPGameModeManager>();
        rules->MatchLength = matchLength;
        rules->InfiniteTimer = infinite;
        for (const char* tree : {"Opponents/Hunter", "Opponents/Collector", "Opponents/Cautious"}) {
            rules->AIBehaviourList.emplace_back(content_->FindAsset<engine::bt::BehaviourTreeAsset>(tree));
        }
        match->GameModeManagerObject = rulesRoot;
        SceneObject& spawnRoot = SceneObject::Create("SpawnManager");
        spawner = &spawnRoot.AddComponent<SpawnManager>();
        match->SpawnManagerObject = spawnRoot;
        ui = &testkit::StandInVersusInterface::Create(*content_);
        match->UserInterfaceManagerObject = ui->Owner();
        SceneObject& inputRoot = SceneObject::Create("PlayerInput");
        inputRoot.AddComponent<VersusInput>();
        match->PlayerInputObject = inputRoot;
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
    testkit::StandInStageRecords records_;

    PVPGameManager* match = nullptr;
    PVPGameModeManager* rules = nullptr;
    SpawnManager* spawner = nullptr;
    testkit::StandInVersusInterface* ui = nullptr;
};

}  // namespace modes::testing
