#pragma once
// A versus match of real parts with the pack's versus interface: the match manager, the versus
// rules, the spawner, the versus pools with the interface's floating texts and markers, the sound
// manager, a camera high above the yard looking straight down, the pack's shared maps as the versus
// stage's, the test car as the user's car and the pack's computer-driven car for the three opponents
// (P, Q and R), with the test kit's game statics and stage records. Frames are 1/30 s; the gameplay
// generator is seeded.

#include <gtest/gtest.h>

#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "engine/ai/BehaviourTreeAsset.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "hud/DamageTextPooler.h"
#include "hud/EnemyMarkerPooler.h"
#include "hud/versus/PVPPauseMenuScript.h"
#include "hud/versus/PvPUIManager.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "modes/Drops.h"
#include "modes/PVPGameManager.h"
#include "modes/PVPGameModeManager.h"
#include "modes/SpawnManager.h"
#include "modes/versus/PVPStage.h"
#include "profile/ProfileContent.h"
#include "testkit/GameScene.h"
#include "testkit/PackLoading.h"
#include "testkit/ScriptedPlayer.h"
#include "testkit/StandInStageRecords.h"
#include "testkit/StandInStatics.h"
#include "testkit/TemporaryPreferences.h"

namespace hud::testing {

using engine::SceneObject;

class VersusMatchTest : public testkit::GameSceneTest {
protected:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    VersusMatchTest()
        : GameSceneTest(RegisterProfileContent,
                        testkit::CarFoldersAnd(
                            {"templates/Interface", "assets/Interface", "templates/Cars/AICar.json",
                             "assets/Opponents", "templates/Maps", "templates/Drops", "assets/Drops",
                             "assets/Items", "assets/Maps", "assets/Navigation", "scenes/MainMenu.json"}),
                        kFrameSeconds, testkit::PackWithEmptyScene("MainMenu")) {}

    ~VersusMatchTest() override { engine_.reset(); }

    void SetUp() override {
        GameSceneTest::SetUp();
        car_ = content_->FindAsset<CarStatsScriptable>("Cars/LaraCar");
        car_->carTemplate = Template("Cars/TestCar");
        car_->AICarTemplate = Template("Cars/AICar");
        statics_.cars.emplace(car_->ID, car_);
        Item* gun = content_->FindAsset<Item>("Weapons/FastMachineGun");
        statics_.owned.emplace(gun->ID, IGameStatics::InventoryItem{gun, 3});
        statics_.equipped = {car_->ID, gun->ID, "Armor_None"};
        statics_.catalogueCars = {car_, car_};
        statics_.catalogue = content_->FindAsset<Drops>("Items/Drops");
        statics_.displayName = "Ana";
        maps_.mapPrefabs = {Template("Maps/Yard")};
        stage_.PVPMap = &maps_;
        stage_.PvPPlayerList = {{"P", 0, 3}, {"Q", 1, 4}, {"R", 0, 5}};
        IGameStatics::SeedGameplayRandom(11);
        engine::Random::Seed(11);

        SceneObject& camera = SceneObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        camera.SetPosition({0.0f, 40.0f, 0.0f});
        camera.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        Instantiate("Audio/AudioManager");
    }

    // Builds the match's scene and runs it until the intro has started the match.
    void Play(float matchLength = 240.0f) {
        SceneObject& root = SceneObject::Create("GameManager");
        root.SetActive(false);
        match = &root.AddComponent<PVPGameManager>();
        match->CurrentStageData = &stage_;
        match->PlayerColors = {engine::colors::Red, engine::Color{0, 1, 0}, engine::Color{0, 0, 1},
                               engine::Color{1, 1, 0}};
        SceneObject& poolRoot = SceneObject::Create("PoolingManager");
        auto& pools = poolRoot.AddComponent<PVPPoolingManager>();
        pools.VFXPoolerParent = SceneObject::Create("Effects", &poolRoot);
        pools.AudioObjectPrefab = Template("Audio/AudioObject");
        auto& texts = SceneObject::Create("DamageTexts", &poolRoot).AddComponent<DamageTextPooler>();
        texts.damageTextPrefab = Template("Interface/DamageText");
        pools.damageTextPooler = texts;
        pools.enemyMarkerPooler =
            SceneObject::Create("EnemyMarkers", &poolRoot).AddComponent<EnemyMarkerPooler>();
        match->PoolingManagerObject = poolRoot;
        SceneObject& rulesRoot = SceneObject::Create("GameModeManager");
        rules = &rulesRoot.AddComponent<PVPGameModeManager>();
        rules->MatchLength = matchLength;
        for (const char* tree : {"Opponents/Hunter", "Opponents/Collector", "Opponents/Cautious"}) {
            rules->AIBehaviourList.emplace_back(content_->FindAsset<engine::bt::BehaviourTreeAsset>(tree));
        }
        match->GameModeManagerObject = rulesRoot;
        SceneObject& spawnRoot = SceneObject::Create("SpawnManager");
        spawner = &spawnRoot.AddComponent<SpawnManager>();
        match->SpawnManagerObject = spawnRoot;
        SceneObject& interface = Instantiate("Interface/PVPInterface");
        ui = interface.GetComponent<PvPUIManager>();
        match->UserInterfaceManagerObject = interface;
        match->PlayerInputObject = *interface.FindChild("PlayerInput");
        root.SetActive(true);
        ASSERT_TRUE(RunUntil([this] { return rules->gameStarted; }, 300)) << "the match never started";
    }

    NewPlayerCar& CarAt(std::size_t index) const {
        return *dynamic_cast<NewPlayerCar*>(spawner->enemyList.at(index).Get());
    }
    // Sets a car's kills as the rules would have counted them, and tells the interface.
    void SetKills(std::size_t index, int kills) {
        rules->Players.at(index).PlayerKills = kills;
        ui->UpdateKill(static_cast<int>(index));
    }
    SceneObject& Widget(const std::string& path) const { return *ui->Owner().FindChild(path); }
    void Tap(const std::string& path) { player_.Tap(testkit::ScriptedPlayer::CentreOf(Widget(path))); }
    static std::string SceneName() { return engine::Engine::Get().ActiveScene().Name(); }
    engine::NullAudioDevice& Audio() const { return engine::NullAudioDevice::Get(); }

    testkit::TemporaryPreferences preferences_{"versus-interface"};
    CarStatsScriptable* car_ = nullptr;
    testkit::StandInStatics& statics_ =
        engine::SceneObject::Create("GameStatics").AddComponent<testkit::StandInStatics>();
    StageScriptable maps_;
    PVPStage stage_;
    testkit::StandInStageRecords records_;
    testkit::ScriptedPlayer player_;

    PVPGameManager* match = nullptr;
    PVPGameModeManager* rules = nullptr;
    SpawnManager* spawner = nullptr;
    PvPUIManager* ui = nullptr;
};

inline constexpr const char* kSettings = "ScreensCanvas/PauseMenu/Canvas/Buttons/Settings";
inline constexpr const char* kResume = "ScreensCanvas/PauseMenu/Canvas/Buttons/Resume";
inline constexpr const char* kEarlyExit = "ScreensCanvas/PauseMenu/Canvas/Holder/Return";

}  // namespace hud::testing
