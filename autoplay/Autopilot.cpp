#include "autoplay/Autopilot.h"

#include <cmath>
#include <memory>
#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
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
    if (target == nullptr) {
        stuckSeconds_ = 0.0f;
        backingSeconds_ = 0.0f;
        Drive(false, false, 0.0f);
        return;
    }
    const engine::Vec3 toTarget = target->Owner().Position() - car->Owner().Position();
    const engine::Vec3 flat{toTarget.x, 0.0f, toTarget.z};
    const float distance = engine::Magnitude(flat);
    float heading = engine::SignedAngle(car->Owner().Forward(), flat, engine::axis::Up);
    const auto* vehicle = car->vehicleBehaviour.Get();
    const float speed = vehicle != nullptr ? std::abs(vehicle->currentSpeed) : 0.0f;
    const WeaponPrefabScripts* weapon = car->playerStats.weaponScript.Get();
    // Backing away from what holds the car, the nose swinging round toward the target.
    if (backingSeconds_ > 0.0f) {
        backingSeconds_ -= engine::Time::DeltaTime();
        Drive(false, true, -heading);
        return;
    }
    // A car that does not move cannot fire; held against a wall or a car, it backs off.
    stuckSeconds_ = throttle_ && speed < stuckSpeed ? stuckSeconds_ + engine::Time::DeltaTime() : 0.0f;
    if (stuckSeconds_ > stuckTime) {
        stuckSeconds_ = 0.0f;
        backingSeconds_ = backOffTime;
    }
    // A target inside the turning circle is never caught by turning: drive on to open the gap.
    if (distance < turningRadius && std::abs(heading) > wideTurn) {
        heading = 0.0f;
    }
    // The bullets carry the car's own speed: within reach it goes no faster than it needs to fire
    // straight.
    const bool inReach = weapon != nullptr && distance < weapon->Range * reachShare;
    Drive(!inReach || speed < firingSpeed, false, heading);
}

void Autopilot::Drive(bool throttle, bool reverse, float heading) {
    Hold(engine::Key::W, throttle, throttle_);
    Hold(engine::Key::S, reverse, reverse_);
    Hold(engine::Key::A, heading < -straightAhead, left_);
    Hold(engine::Key::D, heading > straightAhead, right_);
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
