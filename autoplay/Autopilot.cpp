#include "autoplay/Autopilot.h"

#include <cmath>
#include <memory>
#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/math/Math.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/tutorial/InGameTutorial.h"
#include "hud/tutorial/PVEUITutorialManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"

Autopilot& Autopilot::Start() {
    engine::SceneObject& root = engine::SceneObject::Create("Autopilot");
    root.KeepAcrossLoads();
    return root.AddComponent<Autopilot>();
}

// The device the game reads is the autopilot's own; a scripted device already there (a test's, or
// the game's --input) is taken over, so that both play into the same frames.
void Autopilot::WakeStep() {
    engine::InputSystem& input = engine::InputSystem::Get();
    device_ = dynamic_cast<engine::ScriptedInputDevice*>(&input.Device());
    if (device_ == nullptr) {
        auto device = std::make_unique<engine::ScriptedInputDevice>();
        device_ = device.get();
        input.SetDevice(std::move(device));
    }
}

void Autopilot::Watch() {
    IWaveManager* waves = IWaveManager::OfMatch();
    if (waves != nullptr && watched_ != waves) {
        watched_ = waves;
        reportedEnd_ = false;
        waves->callOnWaveEnd.Add(this, &Autopilot::ReportWave);
    }
    if (waves != nullptr && waves->isGameOver && !reportedEnd_) {
        reportedEnd_ = true;
        engine::Log::Info(std::string("[Autopilot]: the run ended ") + (waves->gameEnded ? "won" : "lost") +
                          " after " + std::to_string(waves->actualCurrentWaveNumber) + " of " +
                          std::to_string(waves->totalWaveCount) + " waves");
    }
}

void Autopilot::ReportWave(int cleared) {
    engine::Log::Info("[Autopilot]: wave " + std::to_string(cleared) + " cleared");
}

// A player reads a tip shown as a wave starts once the wave is out, then presses what it teaches.
void Autopilot::PressTutorialTip() {
    const IGameManager* match = IGameManager::Instance();
    const auto* ui =
        match != nullptr ? dynamic_cast<PVEUITutorialManager*>(match->UserInterfaceManager.Get()) : nullptr;
    InGameControlsUIScript* controls = ui != nullptr ? ui->ControlsPanel() : nullptr;
    if (controls == nullptr || !ui->tutorial || !ui->tutorial->Owner().ActiveSelf() ||
        (match->SpawnManager && match->SpawnManager->spawning)) {
        return;
    }
    InGameTutorial& tips = *ui->tutorial;
    const NewPlayerCar* car = match->UserCar.Get();
    if (tips.ContinueButton && tips.ContinueButton->onClick.ListenerCount() > 0) {
        tips.ContinueButton->onClick.Invoke();
    } else if (controls->specialAttackButton && controls->specialAttackButton->onClick.ListenerCount() > 0) {
        if (car != nullptr && car->SpecialAttackReady) {
            controls->ShootSpecial();
            controls->specialAttackButton->onClick.Invoke();
        }
    } else if (controls->DrivingButton) {
        controls->DrivingButton->onPress.Raise();
    }
}

void Autopilot::FrameStep() {
    Watch();
    PressTutorialTip();
    const IGameManager* match = IGameManager::Instance();
    NewPlayerCar* car = match != nullptr ? match->UserCar.Get() : nullptr;
    ISpawnManager* spawner = match != nullptr ? match->SpawnManager.Get() : nullptr;
    const NewCarClass* target =
        car != nullptr && spawner != nullptr ? spawner->GetClosestEnemy(*car) : nullptr;
    float heading = 0.0f;
    if (target != nullptr) {
        const engine::Vec3 toTarget = target->Owner().Position() - car->Owner().Position();
        const engine::Vec3 flat{toTarget.x, 0.0f, toTarget.z};
        heading = engine::SignedAngle(car->Owner().Forward(), flat, engine::axis::Up);
        // A target inside the turning circle is never caught by turning: drive on to open the gap.
        if (engine::Magnitude(flat) < turningRadius && std::abs(heading) > wideTurn) {
            heading = 0.0f;
        }
    }
    Hold(engine::Key::W, target != nullptr, throttle_);
    Hold(engine::Key::A, target != nullptr && heading < -straightAhead, left_);
    Hold(engine::Key::D, target != nullptr && heading > straightAhead, right_);
}

void Autopilot::Hold(engine::Key key, bool down, bool& held) {
    if (device_ == nullptr || down == held) {
        return;
    }
    held = down;
    if (down) {
        device_->KeyDown(device_->Frame(), key);
    } else {
        device_->KeyUp(device_->Frame(), key);
    }
}

void Autopilot::Describe(engine::TypeBuilder<Autopilot>& type) {
    type.Field("straightAhead", &Autopilot::straightAhead);
}
