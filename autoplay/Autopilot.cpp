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
#include "hud/PVEUIManager.h"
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

void Autopilot::FrameStep() {
    Watch();
    AnswerScreens();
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

void Autopilot::AnswerScreens() {
    auto* root = dynamic_cast<PVEUIManager*>(IUIManager::OfMatch());
    if (root == nullptr) {
        return;
    }
    // The first card, once every card has settled.
    const PowerUpScreenUI* choice = root->powerUpScreen.Get();
    if (choice != nullptr && choice->CheckReady() && !choice->powerUpSlots.empty() &&
        choice->powerUpSlots.front()->Owner().ActiveInHierarchy()) {
        choice->powerUpSlots.front()->powerUpButton->Press();
        return;
    }
    // The store is left through its button once its offers are out.
    InGameGarageUIScript* store = root->GarageScript.Get();
    if (store != nullptr && store->buying && store->showGarageRoutine &&
        !store->showGarageRoutine.Running()) {
        store->garageStoreLeaveButton->Press();
    }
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
