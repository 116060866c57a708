#pragma once
// The in-run controls panel: the drive-and-shoot group with its two steering schemes (the d-pad's two
// buttons, or the analog joystick with its direction arrow), the two throttle buttons, the special
// attack's button with its charge bar and ready animation, the pause button and the status-effect
// indicator that the player car's statuses show, colour, fill and hide.

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchControls.h"
#include "hud/ButtonHelper.h"
#include "interfaces/hud/IInGameControlsUIScript.h"

class InGameControlsUIScript : public IInGameControlsUIScript {
public:
    static void Describe(engine::TypeBuilder<InGameControlsUIScript>& type);

    engine::Ref<engine::Button> PauseButton;             // opens the pause menu
    engine::Ref<engine::RectTransform> gameCanvas;       // the controls canvas, shown and hidden whole
    engine::Ref<engine::RectTransform> drivingJoystick;  // the analog driving joystick
    engine::Ref<engine::RectTransform> aimingJoystick;   // its parent is hidden at start
    engine::Ref<engine::RectTransform> ManualDrivingControls;
    engine::Ref<engine::RectTransform> drivingBGSprite;  // the joystick's direction arrow
    engine::Vec2 aimingJoyStickDefaultPosition{0.0f};    // taken at start
    engine::Vec2 drivingJoyStickDefaultPosition{0.0f};   // where the driving joystick is put back
    engine::Ref<engine::CanvasGroup> InGameUI;           // faded around wave transitions
    engine::Ref<engine::VirtualButton> DrivingButton;    // "DriveButton"
    engine::Ref<engine::VirtualButton> ReversingButton;  // "ReverseButton"
    engine::Ref<engine::SceneObject> shootAndDriveControls;
    engine::Ref<engine::SceneObject> analogControls;
    engine::Ref<engine::SceneObject> dPadControls;  // the d-pad's two pointer triggers, left then right
    engine::Ref<engine::SceneObject> AllDrivingControls;
    engine::Ref<engine::SceneObject> FullScreenDrivingControls;  // screen halves that steer; never shown
    engine::Ref<engine::Animator> specialAttackAnimation;        // bool "Initialized": the ready animation
    engine::Ref<ButtonHelper> specialAttackButton;
    engine::Ref<engine::Image> specialAttackBar;  // fill 0 to 1: the charge
    bool InitializedSpecialAttack = false;        // the ready animation is on

    // The match's start: the special button bound, the driving joystick at its place, the full-screen
    // halves and the aiming joystick hidden, the driving controls shown.
    void InitializeControls();
    // Pressing the special button shows the special's radius; releasing it fires, then hides the radius.
    void InitializeSpecialAttackButton();
    // The charge report of the player car (current, full, ready): fills the bar, and on the first
    // ready report shows the ready animation with its sound and text.
    void ChangeSpecial(float currentSpVal, float maxSpVal, bool val);
    // Fires the user's car's special. Not ready, or refused by the car (nothing in range), the player
    // is told why and the charge stays; fired, the bar empties and the ready animation stops.
    void ShootSpecial();
    // Empties the bar and stops the ready animation.
    void TurnOffSpecialAttackUI() override;
    void ToggleSpecialAttackUIAnimation(bool val);
    // The radius of the user's car's special, shown while the special button is held.
    void ShowSpecialRadius();
    void HideSpecialRadius();
    // Shows the scheme's group and hides the other's; the analog arrow shows with the joystick, which
    // goes back to its place.
    void ShowControlScheme(bool analog);
    // Puts the driving joystick back at its place; for a control to bind.
    virtual void ResetDrivingJoystick();
};
