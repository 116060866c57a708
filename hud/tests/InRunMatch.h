#pragma once
// A headless match with the pack's in-run interface: the interface template with its input, the pools
// with the interface's floating texts and markers, the sound manager, a camera looking straight down
// on the test arena (world +z is the screen's top, +x its right), the user's car, and stand-ins for the
// game statics, the match manager, its game mode and the spawner, which belong to the subsystems above
// the interface. The interface's store offers are the profile's, so its types come along.
// Frames are 0.05 s, so that the interface's 0.1, 0.25 and 0.5 s waits end on whole frames. The device
// store is a file of the test's own.

#include <gtest/gtest.h>

#include <string>

#include "combat/cars/NewCarClass.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "hud/AVCNewInput.h"
#include "hud/DamageTextPooler.h"
#include "hud/EnemyMarkerPooler.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/PVEUIManager.h"
#include "hud/PauseMenuUIScript.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "profile/ProfileContent.h"
#include "testkit/GameScene.h"
#include "testkit/ScriptedPlayer.h"
#include "testkit/StandInMatch.h"
#include "testkit/StandInSpawner.h"
#include "testkit/StandInStatics.h"
#include "testkit/TemporaryPreferences.h"

namespace hud::testing {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

class InRunMatchTest : public testkit::GameSceneTest {
protected:
    static constexpr double kFrameSeconds = 0.05;
    static constexpr float kCameraHeight = 40.0f;

    InRunMatchTest()
        : GameSceneTest(RegisterProfileContent,
                        {"templates/Interface", "assets/Interface", "templates/Cars", "templates/Effects",
                         "templates/Arenas", "templates/Audio", "templates/Match", "templates/Specials",
                         "templates/Weapons", "templates/Bullets", "assets/Vehicles", "assets/Audio",
                         "assets/Navigation", "assets/Specials", "assets/Cars", "assets/Weapons",
                         "assets/MatchPowerups", "assets/Powerups", "templates/FireTrail"},
                        kFrameSeconds) {}

    // The engine goes before the store its sound manager and controls write to.
    ~InRunMatchTest() override { engine_.reset(); }

    void SetUp() override {
        GameSceneTest::SetUp();
        SceneObject& camera = SceneObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        camera.SetPosition({0.0f, kCameraHeight, 0.0f});
        camera.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        Instantiate("Audio/AudioManager");
        Instantiate("Arenas/TestArena", Vec3{0.0f}, engine::IdentityRotation());

        statics = &SceneObject::Create("GameStatics").AddComponent<testkit::StandInStatics>();
        SceneObject& manager = SceneObject::Create("GameManager");
        match = &manager.AddComponent<testkit::StandInMatch>();
        mode = &manager.AddComponent<testkit::StandInGameMode>();
        spawner = &manager.AddComponent<testkit::StandInSpawner>();
        match->GameModeManager = mode;
        match->SpawnManager = spawner;

        SceneObject& pools = Instantiate("Match/PoolingManager");
        match->PoolingManager = pools.GetComponent<PoolingManager>();
        auto& texts = SceneObject::Create("DamageTexts", &pools).AddComponent<DamageTextPooler>();
        texts.damageTextPrefab = Template("Interface/DamageText");
        match->PoolingManager->damageTextPooler = texts;
        match->PoolingManager->enemyMarkerPooler =
            SceneObject::Create("EnemyMarkers", &pools).AddComponent<EnemyMarkerPooler>();

        SceneObject& interface = Instantiate("Interface/InRunInterface");
        root = interface.GetComponent<PVEUIManager>();
        match->UserInterfaceManager = root;
        input = interface.FindChild("PlayerInput")->GetComponent<AVCNewInput>();
        match->PlayerInput = input;
        controls = root->ControlsPanel();
    }

    // The warm-up, then the start of the match in the match manager's order: the user's car (spawned
    // at `carPosition`, set up with LaraCar and the fast machine gun, its charge followed by the
    // controls), the pools, the input, the interface; the game mode then starts.
    void StartMatch(const Vec3& carPosition = Vec3{0.0f, 1.0f, 0.0f}) {
        match->StartSequence(root->InitializeScalers());
        ASSERT_TRUE(RunUntil([this] { return root->initializedCanvases; }, 100));
        SceneObject& carRoot = Instantiate("Cars/PlayerCar", carPosition, engine::IdentityRotation());
        car = carRoot.FindChild("Vehicle")->GetComponent<NewPlayerCar>();
        car->UserCar = true;
        match->UserCar = car;
        car->CustomAwake();
        CarStatsScriptable* lara = content_->FindAsset<CarStatsScriptable>("Cars/LaraCar");
        WeaponScriptable* gun = content_->FindAsset<WeaponScriptable>("Weapons/FastMachineGun");
        ASSERT_TRUE(lara != nullptr && gun != nullptr);
        statics->AddItem(*gun);
        car->Initialize(lara, 1, gun, 1, nullptr, 1);
        car->OnSpecialAttackRecharge.Add(controls, &InGameControlsUIScript::ChangeSpecial);
        match->PoolingManager->Initialize();
        input->Initialize(car);
        root->InitializeUIManager();
        mode->gameStarted = true;
    }

    // Alive and ready, as the car kinds make a car once they have initialised it.
    static void Ready(NewCarClass& readied) {
        readied.Initialize(nullptr, 1, nullptr, 1, nullptr, 1);
        readied._dead = false;
        readied.Initialized = true;
    }

    // An enemy car at `position`, spawned: it takes its marker and joins the spawner's list.
    NewCarClass& SpawnEnemy(const Vec3& position) {
        SceneObject& object = SceneObject::Create("Enemy");
        object.SetPosition(position);
        NewCarClass& enemy = object.AddComponent<NewCarClass>();
        Ready(enemy);
        spawner->Spawn(enemy);
        return enemy;
    }

    // A widget of the interface by its path below the interface's root.
    SceneObject& Widget(const std::string& path) const { return *root->Owner().FindChild(path); }
    Vec2 CentreOf(const std::string& path) const { return testkit::ScriptedPlayer::CentreOf(Widget(path)); }

    Tarvo::VehicleController::VehicleBehaviour& Vehicle() const { return *car->vehicleBehaviour; }
    engine::NullAudioDevice& Audio() const { return engine::NullAudioDevice::Get(); }

    testkit::TemporaryPreferences preferences_{"hud"};
    testkit::StandInStatics* statics = nullptr;  // its catalogue holds the user's weapon
    testkit::StandInMatch* match = nullptr;
    testkit::StandInGameMode* mode = nullptr;
    testkit::StandInSpawner* spawner = nullptr;
    PVEUIManager* root = nullptr;
    AVCNewInput* input = nullptr;
    InGameControlsUIScript* controls = nullptr;
    NewPlayerCar* car = nullptr;
};

inline constexpr const char* kDpad =
    "ControlsCanvas/GameControls/ShootAndDrive/AllDrivingControls/ManualDrivingControls/DPad";
inline constexpr const char* kJoystick =
    "ControlsCanvas/GameControls/ShootAndDrive/AllDrivingControls/ManualDrivingControls/Analog/"
    "DrivingJoystick";
inline constexpr const char* kThrottle = "ControlsCanvas/GameControls/ShootAndDrive/Throttle";

}  // namespace hud::testing
