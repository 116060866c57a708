/*
 * Turns touch buttons, the on-screen stick and the keys into steering and driving for the player's
 * car. Initialize must come first: it stores the car and binds the pointer triggers, whose
 * handlers do no more than set flags. FrameStep turns the flags or the stick into playerDirection,
 * and PlayerInputLateUpdate hands that to the vehicle together with acceleration or braking. While
 * paused or dead, neither step steers or drives.
 */
#include "hud/AVCNewInput.h"

#include <cmath>
#include <string>

#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/UIManager.h"

namespace {

constexpr float kHeldDrag = 5.0f;  // the physics sphere's drag while the input is frozen
constexpr float kFreeDrag = 1.0f;
constexpr float kDeadZoneDegrees = 2.0f;
constexpr float kStraightBehind = 180.0f - 1e-3f;  // a heading error this large counts as behind
// The names under which InputSystem holds the controls. An on-screen VirtualButton or
// VirtualJoystick must be set up with the same strings to be read here.
constexpr const char* kDriveButton = "DriveButton";
constexpr const char* kReverseButton = "ReverseButton";
constexpr const char* kStickHorizontal = "Horizontal3";
constexpr const char* kStickVertical = "Vertical3";

}  // namespace

void AVCNewInput::Initialize(NewPlayerCar* inputOwner) {
    // Stored before the panel is looked up, so the keys still drive when there is none.
    playerScript = inputOwner;
    if (inputOwner != nullptr) {
        inputOwner->CallOnDeath.Add(this, &AVCNewInput::PlayerInputResetOnDeath);
    }
    const UIManager* root = UIManager::OfMatch();
    const auto* controls = root != nullptr
                               ? dynamic_cast<const InGameControlsUIScript*>(root->GameControlsScript.Get())
                               : nullptr;
    // The cast gives null for a missing panel and for one of another type, so both end here.
    if (controls == nullptr) {
        engine::Log::Error("[AVCNewInput]::Initialize : the match has no controls panel; only the keys drive",
                           this);
        return;
    }
    directionalButtonsEvents = TriggersUnder(controls->dPadControls.Get(), "dPadControls");
    LargeDirectionButtonEvents =
        TriggersUnder(controls->FullScreenDrivingControls.Get(), "FullScreenDrivingControls");
    AssignFunctionsToButtons(directionalButtonsEvents);
    AssignFunctionsToButtons(LargeDirectionButtonEvents);
}

AVCNewInput::Triggers AVCNewInput::TriggersUnder(const engine::SceneObject* group,
                                                 std::string_view name) const {
    Triggers triggers;
    if (group != nullptr) {
        for (engine::PointerEventTrigger* trigger :
             group->GetComponentsInChildren<engine::PointerEventTrigger>(true)) {
            triggers.emplace_back(trigger);
        }
    }
    // Only logged: the short list is still returned, and AssignFunctionsToButtons skips it.
    if (triggers.size() < 2) {
        engine::Log::Error("[AVCNewInput]::Initialize : the controls group " + std::string(name) + " has " +
                               std::to_string(triggers.size()) +
                               " pointer triggers; it needs a left and a right one, so it does not steer",
                           this);
    }
    return triggers;
}

// Position decides the side: the first trigger is left, the second right, and further ones are
// ignored. Both groups of buttons set the same flags. Since the press flag is shared by the two
// sides, a finger can slide across: after a press on the left, Exit left and Enter right turn the
// steering from -1 to 1 with no new press.
void AVCNewInput::AssignFunctionsToButtons(const Triggers& triggerList) {
    if (triggerList.size() < 2 || !triggerList[0] || !triggerList[1]) {
        return;
    }
    engine::PointerEventTrigger& left = *triggerList[0];
    engine::PointerEventTrigger& right = *triggerList[1];
    left.AddListener(engine::PointerEventKind::Enter, this, &AVCNewInput::EnableInsideLeft);
    left.AddListener(engine::PointerEventKind::Exit, this, &AVCNewInput::DisableInsideLeft);
    left.AddListener(engine::PointerEventKind::Down, this, &AVCNewInput::EnableClickingDown);
    left.AddListener(engine::PointerEventKind::Up, this, &AVCNewInput::DisableClickingDown);
    right.AddListener(engine::PointerEventKind::Enter, this, &AVCNewInput::EnableInsideRight);
    right.AddListener(engine::PointerEventKind::Exit, this, &AVCNewInput::DisableInsideRight);
    right.AddListener(engine::PointerEventKind::Down, this, &AVCNewInput::EnableClickingDown);
    right.AddListener(engine::PointerEventKind::Up, this, &AVCNewInput::DisableClickingDown);
}

// Needs playerScript to be set; both callers check that first.
bool AVCNewInput::Frozen() const {
    return paused || playerScript->Dead();
}

void AVCNewInput::FrameStep() {
    if (!playerScript || Frozen()) {
        // playerDirection keeps its last value here, but it is not applied while frozen and is
        // sampled anew afterwards.
        return;
    }
    if (directionalControls) {
        SampleDpad();
    } else {
        SampleAnalog();
    }
    // Read after the touch controls, so a key overrides them. With both sides held, right wins
    // because it is tested last.
    if (engine::Input::GetKey(engine::Key::A) || engine::Input::GetKey(engine::Key::LeftArrow)) {
        playerDirection = -1.0f;
    }
    if (engine::Input::GetKey(engine::Key::D) || engine::Input::GetKey(engine::Key::RightArrow)) {
        playerDirection = 1.0f;
    }
}

void AVCNewInput::SampleDpad() {
    if (clickingDown && insideLeftButton) {
        playerDirection = -1.0f;
    }
    if (clickingDown && insideRightButton) {
        playerDirection = 1.0f;
    }
    if (!clickingDown || (!insideLeftButton && !insideRightButton)) {
        playerDirection = 0.0f;
    }
}

void AVCNewInput::SampleAnalog() {
    // The stick's up is the world's z axis, so the stick names a direction in the world to head
    // for, not a turn relative to the car.
    const engine::Vec3 stick{engine::Input::GetAxis(kStickHorizontal), 0.0f,
                             engine::Input::GetAxis(kStickVertical)};
    float heading = 0.0f;
    // A centred stick has no direction to measure; the heading stays 0 and falls in the dead zone
    // below.
    if (stick != engine::Vec3{0.0f}) {
        heading = engine::SignedAngle(playerScript->Owner().Forward(), stick, engine::axis::Up);
        // Straight behind, tiny changes could flip the sign from frame to frame and leave the car
        // wavering. A heading of -179.9995 becomes 180, so it keeps turning one way.
        if (std::abs(heading) >= kStraightBehind) {
            heading = 180.0f;
        }
    }
    const UIManager* root = UIManager::OfMatch();
    const auto* controls = root != nullptr
                               ? dynamic_cast<const InGameControlsUIScript*>(root->GameControlsScript.Get())
                               : nullptr;
    engine::RectTransform* arrow = controls != nullptr ? controls->drivingBGSprite.Get() : nullptr;
    if (std::abs(heading) < kDeadZoneDegrees) {
        playerDirection = 0.0f;
        if (arrow != nullptr) {
            arrow->Owner().SetLocalRotation(engine::IdentityRotation());
        }
        return;
    }
    if (arrow != nullptr) {
        // Measured from straight up on the screen: the arrow shows where the stick points, not how
        // far the car still has to turn.
        const float screenAngle =
            engine::SignedAngle(engine::Vec2{0.0f, 1.0f}, engine::Vec2{stick.x, stick.z});
        arrow->Owner().SetLocalEulerAngles({0.0f, 0.0f, screenAngle});
    }
    // The heading error, in degrees, at which steering becomes full. With 60, an error of 30 gives
    // 0.5 and one of -90 gives -1. Without a vehicle the divisor is 1, so any error past the dead
    // zone steers fully.
    const float steering =
        playerScript->vehicleBehaviour ? playerScript->vehicleBehaviour->DefaultSteering() : 1.0f;
    playerDirection = engine::Sign(heading) * engine::Clamp(std::abs(heading) / steering, 0.0f, 1.0f);
}

void AVCNewInput::PlayerInputLateUpdate() {
    NewPlayerCar* car = playerScript.Get();
    Tarvo::VehicleController::VehicleBehaviour* vehicle =
        car != nullptr ? car->vehicleBehaviour.Get() : nullptr;
    if (vehicle == nullptr) {
        return;
    }
    engine::RigidBody* sphere = vehicle->physicsSphere.Get();
    // The stronger drag slows the car while its input is frozen. The drag is set on each call, so
    // a value set elsewhere does not last.
    if (Frozen()) {
        if (sphere != nullptr) {
            sphere->SetDrag(kHeldDrag);
        }
        return;
    }
    if (sphere != nullptr) {
        sphere->SetDrag(kFreeDrag);
    }
    if (car->canDrive) {
        engine::SceneObject* arrow = car->arrowDirection.Get();
        // Drive wins when both are held. With neither held, the arrow keeps the way it last
        // pointed.
        if (engine::Input::GetButton(kDriveButton) || engine::Input::GetKey(engine::Key::W)) {
            if (arrow != nullptr) {
                arrow->SetLocalScale({1.0f, 1.0f, 1.0f});
            }
            vehicle->ControlAcceleration();
        } else if (engine::Input::GetButton(kReverseButton) || engine::Input::GetKey(engine::Key::S)) {
            if (arrow != nullptr) {
                arrow->SetLocalScale({1.0f, 1.0f, -1.0f});
            }
            vehicle->ControlBrake();
        }
    }
    // Separate from canDrive, so a car that may not drive can still be steered.
    if (car->canSteer) {
        vehicle->ControlTurning(playerDirection);
    }
}

// Drops a press that was still held at death, so the touch buttons do not steer by themselves once
// the car is alive again.
void AVCNewInput::PlayerInputResetOnDeath() {
    clickingDown = false;
    insideLeftButton = false;
    insideRightButton = false;
}

void AVCNewInput::EnableInsideLeft(const engine::PointerEventData& /*data*/) {
    insideLeftButton = true;
}

void AVCNewInput::DisableInsideLeft(const engine::PointerEventData& /*data*/) {
    insideLeftButton = false;
}

void AVCNewInput::EnableInsideRight(const engine::PointerEventData& /*data*/) {
    insideRightButton = true;
}

void AVCNewInput::DisableInsideRight(const engine::PointerEventData& /*data*/) {
    insideRightButton = false;
}

void AVCNewInput::EnableClickingDown(const engine::PointerEventData& /*data*/) {
    clickingDown = true;
}

// Ends the press for both sides, whichever button sent the Up.
void AVCNewInput::DisableClickingDown(const engine::PointerEventData& /*data*/) {
    clickingDown = false;
}

// Adds no fields to those of the base: the bindings and flags are made at run time.
void AVCNewInput::Describe(engine::TypeBuilder<AVCNewInput>& type) {
    type.Base<IAVCNewInput>();
}
