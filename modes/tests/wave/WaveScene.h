#pragma once
// A wave-mode match of real parts for the wave rules' tests: the match manager, the wave rules, the
// spawner and the wave mode's pools of the game pack's enemies, the pack's shared maps, the test
// car as the user's car, the test kit's display and screens (which answer at once) and stage records.
// The run's stage is made by the test from the pack's enemies; it is built and started by Start.

#include <memory>
#include <string>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/camera/Camera.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/PVEGameManager.h"
#include "modes/SpawnManager.h"
#include "modes/WaveManager.h"
#include "testkit/MatchScene.h"
#include "testkit/StandInStageRecords.h"
#include "testkit/StandInWaveScreens.h"

namespace modes::testing {

using engine::SceneObject;

// The user's input as the rules pause and unpause it.
class HeldInput : public IAVCNewInput {
public:
    void Initialize(NewPlayerCar* /*inputOwner*/) override {}
    void PlayerInputLateUpdate() override {}
};

// The stage's drops as the rules ask for them.
class CountedDrops : public IDropStats {
public:
    int inits = 0;
    int waveResets = 0;
    std::vector<int> goldStacks;  // DropGold's amounts, call by call

    void Init() override { ++inits; }
    void ResetWaveValues() override { ++waveResets; }
    void DropGold(const engine::Vec3& /*pos*/, int amount) override { goldStacks.push_back(amount); }
};

class WaveSceneTest : public testkit::MatchSceneTest {
protected:
    static constexpr const char* kStageID = "WaveTest";

    // The wave match's folders and `more`, with the types of `registration`.
    explicit WaveSceneTest(std::vector<std::string> more = {},
                           Registration registration = RegisterModesContent)
        : MatchSceneTest(WithWaveFolders(std::move(more)), registration) {}

    static std::vector<std::string> WithWaveFolders(std::vector<std::string> folders) {
        for (const char* folder :
             {"templates/Enemies/Parts", "templates/Enemies/EnemyCar.json", "templates/Maps",
              "templates/WaveMatch", "templates/Ragdolls", "assets/Navigation", "assets/Maps",
              "assets/Interface/Waves", "templates/Drops", "assets/Drops", "assets/Items"}) {
            folders.emplace_back(folder);
        }
        return folders;
    }

    void SetUp() override {
        MatchSceneTest::SetUp();
        enemy_ = &kind_;
        kind_.enemyName = "Sedan";
        kind_.enemyPrefab = Template("Enemies/EnemyCar");
        kind_.vehicleSettings =
            content_->FindAsset<Tarvo::VehicleController::VehicleBehaviourSettings>("Vehicles/EnemyCar");
        kind_.deathEffect = Template("Effects/VehicleExplosion1");
        kind_.healthMax = 100.0f;
        kind_.readyDelay = 0.5f;
        kind_.amountToGenerate = 2;
        kind_.OnAfterLoad();
        catalogue_.normalEnemyList = {enemy_};
        // The profile lists another stage first, so that a record taken by position would miss.
        records_.stages = {{"Elsewhere"}, {kStageID}};
        records_.selectedStage = kStageID;
        IGameStatics::SeedGameplayRandom(7);
        engine::Random::Seed(7);
    }

    ~WaveSceneTest() override { IDropStats::OnEnemyDeathDrop.Clear(); }

    // A wave of `count` of the pack's enemy, giving a level-up when `givesLevel`.
    EnemyFormations& Wave(int count, bool givesLevel = false, int numOfDrops = 0) {
        EnemyFormations& wave = *waves_.emplace_back(std::make_unique<EnemyFormations>());
        wave.enemyScriptables = {enemy_};
        wave.enemyNumbers = {count};
        wave.givesLevel = givesLevel;
        wave.numOfDrops = numOfDrops;
        return wave;
    }
    // The stage of `rounds`, each of those waves, played on the pack's maps in turn.
    void Stage(const std::vector<std::vector<EnemyFormations*>>& rounds) {
        stage_.ID = kStageID;
        stage_.StageGameOverSprite = "GameOver_WaveTest";
        const char* maps[] = {"Maps/Yard", "Maps/Docks", "Maps/Depot"};
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            RoundFormations& round = stage_.StageRounds.emplace_back();
            for (EnemyFormations* wave : rounds[i]) {
                round.waves.emplace_back(wave);
            }
            stage_.mapPrefabs.push_back(Template(maps[i % 3]));
        }
        statics_.StageScriptables = {&stage_};
    }

    // Builds the match's scene and lets the match manager wake; its start follows in the frames run.
    void Start() {
        SceneObject& root = SceneObject::Create("GameManager");
        root.SetActive(false);
        match = &AddMatch(root);
        match->enemyData = &catalogue_;

        SceneObject& poolRoot = SceneObject::Create("PoolingManager");
        pools = &poolRoot.AddComponent<PVEPoolingManager>();
        pools->VFXPoolerParent = SceneObject::Create("Effects", &poolRoot);
        pools->EnemyPoolerParent = SceneObject::Create("Enemies", &poolRoot);
        pools->EnemyPoolerPrefab = Template("WaveMatch/EnemyPool");
        pools->AudioObjectPrefab = Template("Audio/AudioObject");
        match->PoolingManagerObject = poolRoot;

        SceneObject& rulesRoot = SceneObject::Create("GameModeManager");
        waves = &AddRules(rulesRoot);
        match->GameModeManagerObject = rulesRoot;
        SceneObject& spawnRoot = SceneObject::Create("SpawnManager");
        spawner = &AddSpawner(spawnRoot);
        match->SpawnManagerObject = spawnRoot;
        SceneObject& dropsRoot = SceneObject::Create("Drops");
        AddDrops(dropsRoot);
        match->DropsManagerObject = dropsRoot;
        match->UserInterfaceManagerObject = AddInterface();
        SceneObject& inputRoot = SceneObject::Create("PlayerInput");
        input = &AddInput(inputRoot);
        match->PlayerInputObject = inputRoot;
        SceneObject& cameraRoot = SceneObject::Create("Main Camera");
        cameraRoot.SetPositionAndRotation({0.0f, 30.0f, -20.0f}, engine::Euler({55.0f, 0.0f, 0.0f}));
        match->mainCam = cameraRoot.AddComponent<engine::Camera>();
        root.SetActive(true);
    }

    // The match's managers and interface; the wave mode's, the test kit's display and screens.
    virtual PVEGameManager& AddMatch(SceneObject& root) { return root.AddComponent<PVEGameManager>(); }
    virtual WaveManager& AddRules(SceneObject& root) { return root.AddComponent<WaveManager>(); }
    virtual SpawnManager& AddSpawner(SceneObject& root) { return root.AddComponent<SpawnManager>(); }

    // The stage's drop manager of the match; one that counts what the rules ask of it.
    virtual void AddDrops(SceneObject& root) { drops = &root.AddComponent<CountedDrops>(); }

    // The in-run interface of the match; the test kit's, whose screens answer at once.
    virtual SceneObject& AddInterface() {
        ui = &testkit::StandInWaveInterface::Create(*content_);
        return ui->Owner();
    }

    // The user's input of the match; one the rules pause and unpause, and that drives nothing.
    virtual IAVCNewInput& AddInput(SceneObject& root) { return root.AddComponent<HeldInput>(); }

    NewPlayerCar* UserCar() const { return match != nullptr ? match->UserCar.Get() : nullptr; }

    // Kills every listed enemy that is up; call it each frame to clear the waves as they come.
    void KillListed() const {
        for (std::size_t i = 0; i < spawner->enemyList.size(); ++i) {
            NewCarClass* enemy = spawner->enemyList[i].Get();
            if (enemy != nullptr && !enemy->Dead()) {
                enemy->KillCharacter();
            }
        }
    }

    NormalEnemyScriptable kind_;  // the pack's enemy car
    NormalEnemyScriptable* enemy_ = nullptr;
    EnemyDataScriptable catalogue_;
    StageScriptable stage_;
    std::vector<std::unique_ptr<EnemyFormations>> waves_;
    testkit::StandInStageRecords records_;

    PVEGameManager* match = nullptr;
    PVEPoolingManager* pools = nullptr;
    WaveManager* waves = nullptr;
    SpawnManager* spawner = nullptr;
    CountedDrops* drops = nullptr;                // none when a test puts the stage's own drop manager in
    testkit::StandInWaveInterface* ui = nullptr;  // none when a test puts the game's own interface in
    IAVCNewInput* input = nullptr;
};

}  // namespace modes::testing
