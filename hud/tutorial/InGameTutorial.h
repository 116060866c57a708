#pragma once
// The tutorial match's tip overlay: a text box with an optional continue button, an arrow that points
// at the control being taught, a shade that blocks touches, and for the aiming tip a finger that shows
// the drag on the aiming stick. Each tip's show binds its end to the continue button or to the control
// it teaches; the end unbinds it, hides the overlay and, for some tips, lets the match go on. A tip
// shown over another leaves the other's binding in place, so each ends on its own trigger.
//
// The overlay's object is active exactly while a tip shows, and meanwhile the interface refuses to
// pause. The shade keeps the state the last tip left it in. The aiming demonstration runs on real
// time, so that it plays on while the game stands still.

#include <string>

#include "engine/anim/Tween.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "hud/ButtonHelper.h"
#include "interfaces/hud/ITutorialInterface.h"

class PVEUITutorialManager;

class InGameTutorial : public IInGameTutorial {
public:
    static void Describe(engine::TypeBuilder<InGameTutorial>& type);

    // Where the thumb is dragged to and the finger moves by in the aiming demonstration.
    static constexpr engine::Vec2 kAimingDrag{-131.25f, 43.75f};

    engine::Ref<engine::RectTransform> InGameTutorialTransform;  // its size places the power-up tip
    engine::Ref<engine::Text> TipText;  // its width is the text's minimum in the text box's layout
    engine::Ref<ButtonHelper> ContinueButton;
    engine::Ref<engine::RectTransform> TipBox;
    engine::Ref<engine::RectTransform> Arrow;
    // Moved onto a control to learn where the control lies in the overlay, and hidden again.
    engine::Ref<engine::RectTransform> InvisibleButtonTransform;
    engine::Ref<engine::RectTransform> ContinueButtonTransform;
    engine::Ref<engine::VerticalLayoutGroup> TextBoxLayoutGroup;
    engine::Ref<engine::RectTransform> FingerHolderTransform;
    engine::Ref<engine::Image> Shade;  // blocks touches while on
    bool AnimatingAnalog = false;      // the aiming demonstration loops while set

    // Shows the Arabic text in Arabic, shaped for display, else the English one; the box is laid out
    // again a frame later.
    engine::Sequence ChangeTipBoxText(std::string engText, std::string arText);
    // The continue button, and the room the text box leaves for it below the text.
    void ControlContinueButton(bool val);
    // On, the shade blocks touches and fades in over 0.25 s; off, it lets them through and vanishes at
    // once. `funcToCall` runs once the fade is done. Real time.
    void ControlInputBlocker(bool val, std::function<void()> funcToCall = nullptr);

    void InitializeTutorialIntro() override;
    void FinishTutorialIntro();
    // Points at the marker at `position`, in the overlay's units, and slows the game to a standstill.
    void MarkerTutorial(const engine::Vec2& position);
    void EndMarkerTutorial();
    void AnalogTutorial();
    void AnimateAnalog();
    void ResetThumbStick();
    // The player touched the aiming stick.
    void StopAnimation();
    void AutomaticShootingTutorial() override;
    void EndAutoShootingTutorial();
    void DrivingTutorial() override;
    void EndDrivingTutorial();
    void BossTutorialNoPause() override;
    void EndBossTutorial();
    void PowerupTutorialNoPause() override;
    void EndPowerupTutorial();
    void SpecialAttackTutorial();
    void EndSpecialAttackTutorial();
    void ShowDeathTutorial(const std::string& engText, const std::string& arText) override;
    void EndDeathTutorial();
    void GarageStoreTutorial() override;
    void EndGarageStoreTutorial();

    // Refuses pausing while a tip shows.
    void EnableStep() override;
    void DisableStep() override;

private:
    static PVEUITutorialManager* Interface();
    // The revive screen's gems button, which revives for free in the tutorial; null without it.
    static ButtonHelper* FreeReviveButton();
    void ShowOverlay(bool show);
    void ShowText(const std::string& engText, const std::string& arText);
    void SetPadding(float leftAndRight);
    void PlaceTipBox(const engine::Vec2& position);
    void ShowArrow(bool show);
    // The arrow at `position`, turned so that its up direction points along `up`.
    void PlaceArrow(const engine::Vec2& position, const engine::Vec2& up);
    // Where the control's widget lies in the overlay, found with the locator.
    engine::Vec2 Locate(const engine::RectTransform& control);
    void SetTextMinimumWidth(float width);
    void KillAimingTweens();

    engine::Tween thumbReset_;
};
