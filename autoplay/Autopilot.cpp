#include "autoplay/Autopilot.h"

#include <cmath>
#include <memory>
#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/PVEUIManager.h"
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

namespace {

bool Shown(const engine::Ref<engine::RectTransform>& canvas) {
    return canvas && canvas->Owner().ActiveInHierarchy();
}

bool AtRest(const engine::Ref<engine::RectTransform>& panel) {
    return panel && !engine::Tweens::IsTweening(*panel);
}

bool Pressable(const engine::Button* button) {
    return button != nullptr && button->Owner().ActiveInHierarchy() && button->Interactable();
}

}  // namespace

void Autopilot::AnswerScreens() {
    const auto* root = dynamic_cast<const PVEUIManager*>(UIManager::OfMatch());
    if (root == nullptr || device_ == nullptr || device_->Frame() <= tappedAt_ + 1) {
        return;
    }
    if (const InGameReviveMenuUIScript* revive = root->ReviveScript.Get();
        revive != nullptr && Shown(revive->reviveMenuCanvas) && AtRest(revive->reviveMenuHolder)) {
        if (Pressable(revive->reviveWithAdButton.Get())) {
            Tap(revive->reviveWithAdButton->Owner());
        } else if (Pressable(revive->reviveMenuContinueButton.Get())) {
            Tap(revive->reviveMenuContinueButton->Owner());
        }
        return;
    }
    if (const InGameExtraLifeScreen* extraLife = root->ExtraLifeScript.Get();
        extraLife != nullptr && Shown(extraLife->ExtraLifeMenuCanvas) &&
        AtRest(extraLife->ExtraLifeMenuHolder) && Pressable(extraLife->ExtraLifeSkipButton.Get())) {
        Tap(extraLife->ExtraLifeSkipButton->Owner());
        return;
    }
    if (const PowerUpScreenUI* choice = root->powerUpScreen.Get();
        choice != nullptr && choice->CheckReady() && !choice->powerUpSlots.empty() &&
        Pressable(choice->powerUpSlots.front()->powerUpButton.Get())) {
        Tap(choice->powerUpSlots.front()->powerUpButton->Owner());
        return;
    }
    if (const InGameGarageUIScript* store = root->GarageScript.Get();
        store != nullptr && store->buying && store->showGarageRoutine &&
        !store->showGarageRoutine.Running() && Pressable(store->garageStoreLeaveButton.Get())) {
        Tap(store->garageStoreLeaveButton->Owner());
        return;
    }
    if (InGameGameOverUIScript* gameOver = root->GameOverScript.Get();
        gameOver != nullptr && returnedFrom_ != gameOver && Shown(gameOver->gameOverCanvas) &&
        Pressable(gameOver->gameOverReturnButton.Get())) {
        returnedFrom_ = gameOver;
        Tap(gameOver->gameOverReturnButton->Owner());
    }
}

void Autopilot::Tap(const engine::SceneObject& widget) {
    const engine::Rect rect = widget.GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    tappedAt_ = device_->Frame();
    device_->PointerDown(tappedAt_, centre).PointerUp(tappedAt_ + 1);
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
    AnswerScreens();
    PressTutorialTip();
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
