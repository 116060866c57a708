#pragma once
// The user's input during a match: each frame it samples a steering value from -1 (left) to +1 (right)
// from the on-screen controls and the keys, and once a frame, after the match manager's late-frame
// event, it hands steering and throttle to the user's car's vehicle controller.
//
// Steering, sampled in the component's own frame step:
//   - d-pad scheme: -1 while a pointer is down on a control and over the left button, +1 over the right
//     one (the right wins), 0 otherwise. One `clickingDown` flag serves both buttons, so lifting any
//     pointer from either clears it; the car's death clears all three flags.
//   - analog scheme: the turn toward the joystick's direction, taken as a world direction (its x along
//     the world's x, its y along the world's z): 0 within 2 degrees of the car's heading (the arrow
//     turned back), else sign(a) x min(|a| / DefaultSteering, 1) for the heading error a in degrees. A
//     stick straight behind the car turns right.
//   - then the keys: A or Left Arrow -1, then D or Right Arrow +1; with none held the touch result
//     stands.
// While paused, or while the car is dead, nothing is sampled (the value is kept), nothing is applied
// and the car is held by a drag of 5 on its physics sphere; otherwise the drag is 1. Throttle comes from
// "DriveButton" or W (forward, which wins) and "ReverseButton" or S (backward), only while the car may
// drive; with neither held no throttle is asked for.

#include <string_view>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventTrigger.h"
#include "interfaces/hud/IAVCNewInput.h"

class AVCNewInput : public IAVCNewInput {
public:
    static void Describe(engine::TypeBuilder<AVCNewInput>& type);

    using Triggers = std::vector<engine::Ref<engine::PointerEventTrigger>>;

    bool directionalControls = true;  // the d-pad scheme; false: the analog one
    float playerDirection = 0.0f;     // -1 (left) to +1 (right)
    engine::Ref<NewPlayerCar> playerScript;
    Triggers directionalButtonsEvents;    // the d-pad's: left, right
    Triggers LargeDirectionButtonEvents;  // the full-screen halves': left, right
    bool insideLeftButton = false;
    bool insideRightButton = false;
    bool clickingDown = false;

    // Takes the car, clears the flags at its death, and binds the d-pad's and the full-screen halves'
    // pointer triggers of the match's controls panel.
    void Initialize(NewPlayerCar* inputOwner) override;
    // Binds the first two triggers, left then right; fewer than two is a scene error.
    void AssignFunctionsToButtons(const Triggers& triggerList);
    void PlayerInputLateUpdate() override;
    void PausePlayerInput(bool val) { paused = val; }
    void PlayerInputResetOnDeath();

    void EnableInsideLeft(const engine::PointerEventData& data);
    void DisableInsideLeft(const engine::PointerEventData& data);
    void EnableInsideRight(const engine::PointerEventData& data);
    void DisableInsideRight(const engine::PointerEventData& data);
    void EnableClickingDown(const engine::PointerEventData& data);
    void DisableClickingDown(const engine::PointerEventData& data);

    void FrameStep() override;

private:
    bool Frozen() const;
    void SampleDpad();
    void SampleAnalog();
    // The pointer triggers under a group of the panel, which needs two.
    Triggers TriggersUnder(const engine::SceneObject* group, std::string_view name) const;
};
