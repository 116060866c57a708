#pragma once
// A headless match for the car base: the content pack's test car with its effects, a pooling manager
// whose floating texts and markers are recorded, an in-run interface with the status bar, and
// stand-ins for the match manager and its game mode, which belong to subsystems above combat.
// Frames are 0.05 s, so the cars' timers (0.15, 0.3, 0.5, 3.5 s) end on whole frames.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/CombatContent.h"
#include "combat/armor/ArmorPowerupScriptable.h"
#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "engine/core/Time.h"
#include "interfaces/hud/IDamageTextPooler.h"
#include "interfaces/hud/IDamageTextScript.h"
#include "interfaces/hud/IEnemyMarkerPooler.h"
#include "interfaces/hud/IEnemyMarkerScript.h"
#include "interfaces/hud/IInGameControlsUIScript.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "testkit/GameScene.h"
#include "testkit/StandInGameMode.h"
#include "testkit/StandInMatch.h"
#include "testkit/StandInWaveMode.h"

namespace combat::testing {

using engine::SceneObject;
using engine::Vec3;

// What a floating text was asked to show.
struct ShownText {
    std::string text;
    IDamageTextScript::Type type;
    std::optional<engine::Color> color;
    Vec3 position;
    double time;  // game seconds
};

class RecordedText : public IDamageTextScript {
public:
    std::vector<ShownText>* shown = nullptr;

    using IDamageTextScript::Initialize;
    void Initialize(const std::string& textValue, Type textType,
                    std::optional<engine::Color> textColor) override {
        shown->push_back({textValue, textType, textColor, Owner().Position(), engine::Time::GameTimeExact()});
    }
};

class RecordedTextPool : public IDamageTextPooler {
public:
    std::vector<ShownText> shown;

    void Initialize() override {}
    IDamageTextScript* RequestDamageText() override {
        RecordedText& text = SceneObject::Create("Text", &Owner()).AddComponent<RecordedText>();
        text.shown = &shown;
        return &text;
    }
};

class TestMarker : public IEnemyMarkerScript {};

class TestMarkerPool : public IEnemyMarkerPooler {
public:
    void Initialize() override {}
    IEnemyMarkerScript* RequestMarker() override {
        return &SceneObject::Create("Marker", &Owner()).AddComponent<TestMarker>();
    }
};

class TestControls : public IInGameControlsUIScript {};
using TestInterface = testkit::StandInInterface;

using TestGameMode = testkit::StandInGameMode;
using TestWaves = testkit::StandInWaveMode;

using CarMatch = testkit::StandInMatch;

class CarSceneTest : public testkit::GameSceneTest {
protected:
    static constexpr double kFrameSeconds = 0.05;

    CarSceneTest()
        : GameSceneTest(RegisterCombatContent,
                        {"templates/Cars/TestCar.json", "templates/Effects", "assets/Vehicles",
                         "assets/Armors", "assets/Powerups"},
                        kFrameSeconds) {}

    // A match with recorded pools, an interface with a status bar, and a started game mode; a wave
    // mode when `waves`.
    CarMatch& Match(GameModeType type = GameModeType::PVE, bool waves = false) {
        SceneObject& manager = SceneObject::Create("GameManager");
        CarMatch& match = manager.AddComponent<CarMatch>();
        match.GameType = type;
        SceneObject& pools = SceneObject::Create("Pools");
        match.PoolingManager = pools.AddComponent<::PoolingManager>();
        texts_ = &SceneObject::Create("Texts", &pools).AddComponent<RecordedTextPool>();
        match.PoolingManager->damageTextPooler = texts_;
        match.PoolingManager->enemyMarkerPooler =
            SceneObject::Create("Markers", &pools).AddComponent<TestMarkerPool>();
        SceneObject& interface = SceneObject::Create("Interface");
        match.UserInterfaceManager = interface.AddComponent<TestInterface>();
        TestControls& controls = SceneObject::Create("Controls", &interface).AddComponent<TestControls>();
        SceneObject& holder = SceneObject::Create("StatusHolder", &controls.Owner());
        controls.StatusEffectUIHolder = holder;
        controls.StatusEffectDurationBar = SceneObject::Create("Bar", &holder).AddComponent<engine::Image>();
        controls.StatusEffectIcon = SceneObject::Create("Icon", &holder).AddComponent<engine::Image>();
        controls.BurningStatusColor = engine::colors::Red;
        controls.ParalyzedStatusColor = engine::Color{1, 1, 0, 1};
        controls.SlowedStatusColor = engine::Color{0, 0, 1, 1};
        controls.BurningSprite = "Status/Burning";
        controls.ParalyzedSprite = "Status/Paralyzed";
        controls.SlowedSprite = "Status/Slowed";
        match.UserInterfaceManager->GameControlsScript = controls;
        IGameModeManager& mode = waves ? static_cast<IGameModeManager&>(manager.AddComponent<TestWaves>())
                                       : manager.AddComponent<TestGameMode>();
        mode.gameStarted = true;
        match.GameModeManager = mode;
        return match;
    }

    // The pack's test car as its spawner makes it, before its one-time set-up.
    NewPlayerCar& SpawnCar(const Vec3& position = Vec3{0.0f}) {
        SceneObject& root = Instantiate("Cars/TestCar", position, engine::IdentityRotation());
        return *root.FindChild("Vehicle")->GetComponent<NewPlayerCar>();
    }

    // The test car, set up as its spawner sets it up, its flashing colours recorded as the car kinds
    // record them; initialised when asked.
    NewPlayerCar& Car(bool initialize = true, const Vec3& position = Vec3{0.0f}) {
        NewPlayerCar& car = SpawnCar(position);
        car.CustomAwake();
        car.InitializeFlashingMaterials();
        if (initialize) {
            Ready(car);
        }
        return car;
    }

    // The car as the match's user car.
    NewPlayerCar& UserCar(CarMatch& match) {
        NewPlayerCar& car = Car(false);
        car.UserCar = true;
        match.UserCar = car;
        Ready(car);
        return car;
    }

    // The car base's set-up, then alive and ready as the car kinds make it.
    static void Ready(NewCarClass& car) {
        car.NewCarClass::Initialize(nullptr, 1, nullptr, 1, nullptr, 1);
        car._dead = false;
        car.Initialized = true;
    }

    // Out of its spawn protection with `health` of as much at most, as a set-up player car takes hits.
    static void InPlay(NewPlayerCar& car, float health = 1000.0f) {
        car.RemoveInvincibility();
        car.playerStats.SetCurrentMaxHealth(health);
        car.playerStats.SetCurrentHealth(health);
    }

    // The pack's armour power-up, added to the car as its power-up adds it.
    template <class Behaviour>
    Behaviour& AddArmor(NewPlayerCar& car, const std::string& asset) {
        Behaviour& behaviour = car.Owner().AddComponent<Behaviour>();
        behaviour.InitializeBehaviour(*content_->FindAsset<ArmorPowerupScriptable>(asset), car);
        behaviour.SortArmorBehaviourList(behaviour);
        return behaviour;
    }

    TestControls& Controls(const CarMatch& match) const {
        return static_cast<TestControls&>(*match.UserInterfaceManager->GameControlsScript);
    }

    RecordedTextPool* texts_ = nullptr;
};

}  // namespace combat::testing
