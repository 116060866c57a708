#pragma once
// The test kit's versus match with the pack's versus interface: the versus pools with the interface's
// floating texts and markers, the sound manager, a camera high above the yard looking straight down,
// and the test kit's game statics. Frames are 1/30 s.

#include <gtest/gtest.h>

#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "hud/DamageTextPooler.h"
#include "hud/EnemyMarkerPooler.h"
#include "hud/versus/PVPPauseMenuScript.h"
#include "hud/versus/PvPUIManager.h"
#include "profile/ProfileContent.h"
#include "testkit/ScriptedPlayer.h"
#include "testkit/TemporaryPreferences.h"
#include "testkit/VersusMatch.h"

namespace hud::testing {

using engine::SceneObject;

class VersusInterfaceMatchTest : public testkit::VersusMatchTest {
protected:
    VersusInterfaceMatchTest()
        : VersusMatchTest({"templates/Interface", "assets/Interface"}, RegisterProfileContent) {}

    // The engine goes before the device store its sound manager writes to.
    ~VersusInterfaceMatchTest() override { engine_.reset(); }

    void SetUp() override {
        VersusMatchTest::SetUp();
        SceneObject& camera = SceneObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        camera.SetPosition({0.0f, 40.0f, 0.0f});
        camera.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        Instantiate("Audio/AudioManager");
    }

    ::PoolingManager& AddPools(SceneObject& poolRoot) override {
        auto& pools = poolRoot.AddComponent<PVPPoolingManager>();
        auto& texts = SceneObject::Create("DamageTexts", &poolRoot).AddComponent<DamageTextPooler>();
        texts.damageTextPrefab = Template("Interface/DamageText");
        pools.damageTextPooler = texts;
        pools.enemyMarkerPooler =
            SceneObject::Create("EnemyMarkers", &poolRoot).AddComponent<EnemyMarkerPooler>();
        return pools;
    }

    void AddInterface() override {
        SceneObject& interface = Instantiate("Interface/PVPInterface");
        ui = interface.GetComponent<PvPUIManager>();
        match->UserInterfaceManagerObject = interface;
        match->PlayerInputObject = *interface.FindChild("PlayerInput");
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
    testkit::ScriptedPlayer player_;

    PvPUIManager* ui = nullptr;
};

inline constexpr const char* kSettings = "ScreensCanvas/PauseMenu/Canvas/Buttons/Settings";
inline constexpr const char* kResume = "ScreensCanvas/PauseMenu/Canvas/Buttons/Resume";
inline constexpr const char* kEarlyExit = "ScreensCanvas/PauseMenu/Canvas/Holder/Return";

}  // namespace hud::testing
