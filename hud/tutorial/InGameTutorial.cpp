/*
 * Shows the tutorial's tips on one overlay whose text box, arrow, shade and continue button they
 * share. A show method arranges these widgets, starts the text sequence and adds its end method as
 * a listener; the end method removes that listener and hides the overlay. Since the widgets are
 * shared, what one tip changes is still there for the next, so the ends put back the arrow, the
 * paddings and the text width that the later tips count on. Fades, the aiming demonstration and
 * the changes of the time scale run on real time, because the game may be standing still.
 */
#include "hud/tutorial/InGameTutorial.h"

#include <cmath>

#include "combat/cars/NewPlayerCar.h"
#include "common/StringExtension.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/InGameReviveMenuUIScript.h"
#include "hud/tutorial/PVEUITutorialManager.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "interfaces/modes/IWaveManager.h"

namespace {

constexpr float kShadeAlpha = 0.3f;
constexpr float kShadeFade = 0.25f;  // real seconds
constexpr float kPaddingWithButton = -15.0f;
constexpr float kPaddingWithoutButton = 35.0f;
constexpr float kIntroPadding = 80.0f;
constexpr float kPadding = 35.0f;
constexpr float kStoreTextWidth = 1000.0f;
constexpr float kTextWidth = 500.0f;
// Real seconds of the time scale's changes.
constexpr float kToStandstill = 0.25f;
constexpr float kMarkerResume = 0.5f;
constexpr float kAimingResume = 1.0f;
// The aiming demonstration, real seconds.
constexpr float kFingerPress = 0.5f;
constexpr float kFingerPressScale = 0.85f;
constexpr float kDrag = 1.5f;
// The delay starts together with the finger's release and is shorter than it, so the thumb snaps
// back while the finger is still lifting.
constexpr float kThumbResetDelay = 0.2f;
constexpr float kFingerRelease = 0.5f;
constexpr float kFingerReturn = 0.75f;

// Unit directions with y upwards; the tips scale them into offsets and also pass them to
// PlaceArrow as the arrow's up direction.
const engine::Vec2 kUp{0.0f, 1.0f};
const engine::Vec2 kDown{0.0f, -1.0f};
const engine::Vec2 kRight{1.0f, 0.0f};
const engine::Vec2 kLeft{-1.0f, 0.0f};

// One tip in both languages; ChangeTipBoxText picks between them when the tip is shown.
struct TipTexts {
    const char* english;
    const char* arabic;
};
constexpr TipTexts kIntro{"Welcome to Vexhaul!\nDestroy your enemies!\nCollect weapons and armor! Now GO!",
                          "أهلا بك في Vexhaul!\nافتك بالأعداء!\nحصل الاسلحة و الدروع"};
constexpr TipTexts kMarker{"An Enemy is nearby, wait for it to enter the screen", "انتظر حتى يقترب العدو"};
constexpr TipTexts kAiming{"Drag the analog to aim and shoot", " اسحب لوحة التعيين واطلق النار"};
constexpr TipTexts kAutomaticShooting{
    "Your car automatically shoots nearby enemies when driving, each weapon has a differant attack range.",
    "مدرعتك تطلق النار تلقائيا عندما تتحرك، كل سلاح له مدى مختلف"};
constexpr TipTexts kDriving{"The right pedal to drive and the left one to reverse, now GO!",
                            "الدواسة اليمنى للتقدم و اليسرى للرجوع"};
constexpr TipTexts kBoss{"At the end of each map you will encounter a boss! Good Luck!",
                         "في نهاية كل منطقة يوجد زعيم، حظا موفق "};
constexpr TipTexts kPowerup{
    "Powerups are granted every few waves, choose wisely in-order to survive the onslaught!",
    "تحصل على قدرات  كل عدة موجات، اختر بحكمة من أجل النجاة من الهجوم!"};
constexpr TipTexts kSpecialAttack{"Press the special attack button and kill all the nearby enemies",
                                  "الهجوم المميز يقتل كل الأعداء القريبين منك"};
constexpr TipTexts kStore{
    "Congratulations!\nYou beat the mini-boss!.\nNow purchase something from the store.",
    "تهانينا! لقد تغلبت على الزعيم الصغير! الأن قم بشراء من المتجر"};

IGameModeManager* GameMode() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->GameModeManager.Get() : nullptr;
}

// Null also when the running mode has no tutorial rules, in which case the ends that use it just
// close their tip.
ITutorialRules* Rules() {
    return dynamic_cast<ITutorialRules*>(GameMode());
}

// The controls panel of the running match's interface; null without one.
InGameControlsUIScript* ControlsOfMatch() {
    const UIManager* ui = UIManager::OfMatch();
    return ui != nullptr ? ui->ControlsPanel() : nullptr;
}

// Switches the object that owns the rect, and does nothing for an empty reference.
void ShowRect(const engine::Ref<engine::RectTransform>& rect, bool show) {
    if (rect) {
        rect->Owner().SetActive(show);
    }
}

}  // namespace

// Null without a match, and also when the match's interface is not the tutorial's, so callers
// check it before touching a highlighted canvas.
PVEUITutorialManager* InGameTutorial::Interface() {
    return dynamic_cast<PVEUITutorialManager*>(UIManager::OfMatch());
}

// Looked up anew by both the show and the end of the death tip, so no pointer to the button is
// kept while the revive screen may change.
ButtonHelper* InGameTutorial::FreeReviveButton() {
    const UIManager* ui = UIManager::OfMatch();
    const auto* revive =
        ui != nullptr ? dynamic_cast<const InGameReviveMenuUIScript*>(ui->ReviveMenu()) : nullptr;
    return revive != nullptr ? revive->reviveWithGemsButton.Get() : nullptr;
}

// The tips never set this flag themselves; it follows the overlay's object, which ShowOverlay
// switches on and off.
void InGameTutorial::EnableStep() {
    if (IUIManager* ui = IUIManager::OfMatch()) {
        ui->ShowingAScreen = true;
    }
}

void InGameTutorial::DisableStep() {
    if (IUIManager* ui = IUIManager::OfMatch()) {
        ui->ShowingAScreen = false;
    }
}

// Both texts are taken by value, so the sequence owns them even if it runs on after the caller's
// strings are gone.
engine::Sequence InGameTutorial::ChangeTipBoxText(std::string engText, std::string arText) {
    if (TipText) {
        const bool arabic = ILanguageSelector::CurrentLanguage() == Language::Arabic;
        TipText->text = arabic ? Brackwyn::Common::StringExtension::FixRtlLetters(arText) : engText;
    }
    // The frame's wait lets the layout include what the caller sets after ShowText, such as the
    // wider text of the store tip.
    co_await engine::WaitFrames(1);
    if (TextBoxLayoutGroup) {
        TextBoxLayoutGroup->SetLayout();
    }
}

// The tips switch the overlay on before they call this, so the sequence starts on an active
// object. It returns before the box has been laid out.
void InGameTutorial::ShowText(const std::string& engText, const std::string& arText) {
    StartSequence(ChangeTipBoxText(engText, arText));
}

void InGameTutorial::ControlContinueButton(bool val) {
    ShowRect(ContinueButtonTransform, val);
    if (TextBoxLayoutGroup) {
        // The bottom padding is 50 units smaller with the button than without it, -15 against 35.
        // The tips call ShowText afterwards, whose sequence lays the box out with the new value.
        TextBoxLayoutGroup->padding.bottom = val ? kPaddingWithButton : kPaddingWithoutButton;
    }
}

void InGameTutorial::ControlInputBlocker(bool val, std::function<void()> funcToCall) {
    // Without a shade there is no fade to wait for, so the callback runs right here. The marker
    // and aiming tips hide the overlay in that callback and would otherwise stay open.
    if (!Shade) {
        if (funcToCall) {
            funcToCall();
        }
        return;
    }
    // Touches are blocked or let through at once, before the fade has run, so a tap during the
    // 0.25 s of fading in is already caught.
    Shade->raycastTarget = val;
    // Switching off uses a duration of 0. Real time is needed because the game's time scale may be
    // on its way to 0 or already there.
    engine::Tween fade =
        engine::WidgetTweens::Fade(*Shade, val ? kShadeAlpha : 0.0f, val ? kShadeFade : 0.0f).SetRealTime();
    if (funcToCall) {
        fade.OnComplete(std::move(funcToCall));
    }
}

void InGameTutorial::ShowOverlay(bool show) {
    Owner().SetActive(show);
}

// The intro widens both sides to 80 units, and its end sets them back to 35 for the tips that
// follow.
void InGameTutorial::SetPadding(float leftAndRight) {
    if (TextBoxLayoutGroup) {
        TextBoxLayoutGroup->padding.left = leftAndRight;
        TextBoxLayoutGroup->padding.right = leftAndRight;
    }
}

void InGameTutorial::PlaceTipBox(const engine::Vec2& position) {
    if (TipBox) {
        TipBox->anchoredPosition = position;
    }
}

void InGameTutorial::ShowArrow(bool show) {
    ShowRect(Arrow, show);
}

void InGameTutorial::PlaceArrow(const engine::Vec2& position, const engine::Vec2& up) {
    if (!Arrow) {
        return;
    }
    Arrow->anchoredPosition = position;
    // The angle turns the arrow's up side onto the given direction, counter-clockwise from
    // straight up: kUp gives 0, kLeft 90 and kRight -90 degrees, and kDown gives half a turn.
    const float degrees = std::atan2(-up.x, up.y) * 180.0f / 3.14159265358979f;
    Arrow->Owner().SetRotation(engine::Euler({0.0f, 0.0f, degrees}));
}

// Without a locator the result is the overlay's origin, and the tip's offsets are then counted
// from there.
engine::Vec2 InGameTutorial::Locate(const engine::RectTransform& control) {
    if (!InvisibleButtonTransform) {
        return engine::Vec2{0.0f};
    }
    engine::RectTransform& locator = *InvisibleButtonTransform;
    locator.Owner().SetActive(true);
    // The locator is shifted by the distance between the two pivots, so it doesn't matter where
    // the last call left it. With its pivot at (110, 220), the control's at (300, 250) and an
    // anchored position of (10, 20), it moves by (190, 30) to (200, 50).
    locator.anchoredPosition += control.ScreenPivot() - locator.ScreenPivot();
    const engine::Vec2 position = locator.anchoredPosition;
    locator.Owner().SetActive(false);
    return position;
}

// The width stays until it is set again, which is why the store tip's end returns it to the normal
// one.
void InGameTutorial::SetTextMinimumWidth(float width) {
    if (engine::RectTransform* rect = TipText ? TipText->GetComponent<engine::RectTransform>() : nullptr) {
        rect->sizeDelta.x = width;
    }
}

// Intro.

void InGameTutorial::InitializeTutorialIntro() {
    if (ContinueButton) {
        ContinueButton->onClick.AddListener(this, &InGameTutorial::FinishTutorialIntro);
    }
    ShowOverlay(true);
    ControlContinueButton(true);
    ControlInputBlocker(true);
    SetPadding(kIntroPadding);
    ShowText(kIntro.english, kIntro.arabic);
    PlaceTipBox(engine::Vec2{0.0f});
    // The intro points at nothing. FinishTutorialIntro must show the arrow again, because the
    // marker, aiming, driving, boss, special attack and death tips only place it and never switch
    // it on.
    ShowArrow(false);
}

// The listener goes first, so a later tip's press on the shared continue button can't start the
// game a second time.
void InGameTutorial::FinishTutorialIntro() {
    if (ContinueButton) {
        ContinueButton->onClick.RemoveListener(this, &InGameTutorial::FinishTutorialIntro);
    }
    if (IGameModeManager* mode = GameMode()) {
        mode->StartGame();
    }
    SetPadding(kPadding);
    ShowArrow(true);
    ShowOverlay(false);
}

// Marker.

void InGameTutorial::MarkerTutorial(const engine::Vec2& position) {
    ShowOverlay(true);
    ControlContinueButton(true);
    if (ContinueButton) {
        ContinueButton->onClick.AddListener(this, &InGameTutorial::EndMarkerTutorial);
    }
    // On game time this tween would slow itself down along with the scale it is lowering.
    engine::Tweens::TimeScale(0.0f, kToStandstill).SetRealTime();
    ControlInputBlocker(true);
    ShowText(kMarker.english, kMarker.arabic);
    // The unit vector d points from the overlay's origin to the marker, and box and arrow are
    // pulled back along it. For a marker at (600, 0), d is (1, 0), the box goes to (250, 0) and
    // the arrow to (540, 0). Upwards the box is pulled by 200 units instead of 350.
    const engine::Vec2 d = engine::Normalize(position);
    PlaceTipBox({position.x - 350.0f * d.x, position.y - 200.0f * d.y});
    if (Arrow) {
        Arrow->anchoredPosition = position - 60.0f * d;
        // This angle is counted from the right, unlike in PlaceArrow, so the arrow's right side
        // faces the marker: a d of (1, 0) gives 0 and (0, 1) gives 90 degrees.
        const float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
        Arrow->Owner().SetRotation(engine::Euler({0.0f, 0.0f, degrees}));
    }
}

// The game speeds up over half a second, while the overlay is hidden as soon as the shade's
// zero-length fade completes. The listener, the overlay and the highlight are all dealt with in
// that callback.
void InGameTutorial::EndMarkerTutorial() {
    engine::Tweens::TimeScale(1.0f, kMarkerResume).SetRealTime();
    ControlInputBlocker(false, [this] {
        if (ContinueButton) {
            ContinueButton->onClick.RemoveListener(this, &InGameTutorial::EndMarkerTutorial);
        }
        ShowOverlay(false);
        PVEUITutorialManager* ui = Interface();
        if (ui != nullptr && ui->EnemyMarkerCanvas) {
            // The highlight was set by the interface before the tip came up; ending it gives the
            // marker canvas its own sorting order back.
            ui->EndHighlight(*ui->EnemyMarkerCanvas);
        }
    });
}

// Aiming.

void InGameTutorial::AnalogTutorial() {
    ControlContinueButton(false);
    PVEUITutorialManager* ui = Interface();
    if (ui != nullptr && ui->ShootingAnalogScript) {
        // The first touch of the real stick ends the tip, which is why it shows no continue
        // button.
        ui->ShootingAnalogScript->onTouchStart.Add(this, &InGameTutorial::StopAnimation);
    }
    ShowOverlay(true);
    ControlInputBlocker(true);
    engine::Vec2 locator{0.0f};
    if (ui != nullptr && ui->ShootingAnalogCanvas) {
        if (const auto* rect = ui->ShootingAnalogCanvas->GetComponent<engine::RectTransform>()) {
            locator = Locate(*rect);
        }
    }
    ShowText(kAiming.english, kAiming.arabic);
    // With the stick at (500, -300) the box goes to (500, 50) and the arrow, 75 units lower, to
    // (500, -25).
    PlaceTipBox(locator + 350.0f * kUp);
    PlaceArrow(locator + 275.0f * kUp, kRight);
    ShowRect(FingerHolderTransform, true);
    // The flag has to be set before the call, since AnimateAnalog returns at once without it.
    AnimatingAnalog = true;
    AnimateAnalog();
}

void InGameTutorial::AnimateAnalog() {
    PVEUITutorialManager* ui = Interface();
    if (!AnimatingAnalog || ui == nullptr || !ui->ShootingAnalogThumb || !FingerHolderTransform) {
        return;
    }
    engine::RectTransform& thumb = *ui->ShootingAnalogThumb;
    engine::RectTransform& finger = *FingerHolderTransform;
    // A tween left on the thumb would drag it away again from the centre set on the next line.
    engine::Tweens::Kill(thumb);
    thumb.anchoredPosition = engine::Vec2{0.0f};
    finger.Owner().SetLocalScale(engine::Vec3{1.0f});
    // The thumb must already be centred here, because the finger is laid over the thumb's present
    // pivot, by the same shift as in Locate.
    finger.anchoredPosition += thumb.ScreenPivot() - finger.ScreenPivot();
    // The tween scales the object but names the rect as its target, so that KillAimingTweens,
    // which kills by rect, also stops it.
    engine::Tweens::Scale(finger.Owner(), engine::Vec3{kFingerPressScale}, kFingerPress)
        .SetRealTime()
        .SetTarget(finger)
        .OnComplete([this] {
            // The press has taken half a second, so the interface and both widgets are looked up
            // again before they are used.
            PVEUITutorialManager* root = Interface();
            if (root == nullptr || !root->ShootingAnalogThumb || !FingerHolderTransform) {
                return;
            }
            engine::RectTransform& pointer = *FingerHolderTransform;
            // Thumb and finger get the same offset, duration and easing, so that the finger seems
            // to pull the thumb. A finger at (500, -300) ends at (368.75, -256.25).
            engine::WidgetTweens::AnchorMove(*root->ShootingAnalogThumb, kAimingDrag, kDrag)
                .SetEase(engine::Ease::OutCubic)
                .SetRealTime();
            engine::WidgetTweens::AnchorMove(pointer, pointer.anchoredPosition + kAimingDrag, kDrag)
                .SetEase(engine::Ease::OutCubic)
                .SetRealTime()
                .OnComplete([this] {
                    // This tween changes nothing and serves as a timer. Its target is the overlay
                    // and neither of the two rects, so its handle is kept for KillAimingTweens to
                    // stop it.
                    thumbReset_ =
                        engine::Tweens::To<float>([] { return 0.0f; }, [](float) {}, 1.0f, kThumbResetDelay)
                            .SetRealTime()
                            .SetTarget(*this)
                            .OnComplete([this] { ResetThumbStick(); });
                    engine::RectTransform& released = *FingerHolderTransform;
                    engine::Tweens::Scale(released.Owner(), engine::Vec3{1.0f}, kFingerRelease)
                        .SetEase(engine::Ease::Linear)
                        .SetRealTime()
                        .SetTarget(released)
                        .OnComplete([this] {
                            engine::RectTransform& back = *FingerHolderTransform;
                            // Taking off the same drag brings the finger back to where the round
                            // began.
                            engine::WidgetTweens::AnchorMove(back, back.anchoredPosition - kAimingDrag,
                                                             kFingerReturn)
                                .SetEase(engine::Ease::OutCubic)
                                .SetRealTime()
                                .OnComplete([this] { AnimateAnalog(); });
                        });
                });
        });
}

void InGameTutorial::ResetThumbStick() {
    PVEUITutorialManager* ui = Interface();
    if (ui != nullptr && ui->ShootingAnalogThumb) {
        ui->ShootingAnalogThumb->anchoredPosition = engine::Vec2{0.0f};
    }
}

// Three kills are needed: the thumb's tweens, the finger's moves and scalings, and the reset
// timer, which belongs to neither rect.
void InGameTutorial::KillAimingTweens() {
    PVEUITutorialManager* ui = Interface();
    if (ui != nullptr && ui->ShootingAnalogThumb) {
        engine::Tweens::Kill(*ui->ShootingAnalogThumb);
    }
    if (FingerHolderTransform) {
        engine::Tweens::Kill(*FingerHolderTransform);
    }
    thumbReset_.Kill();
}

// The tweens are killed before the thumb is centred, or a running drag would move it away again
// and work against the player's touch.
void InGameTutorial::StopAnimation() {
    KillAimingTweens();
    ShowRect(FingerHolderTransform, false);
    ResetThumbStick();
    engine::Tweens::TimeScale(1.0f, kAimingResume).SetRealTime();
    // The flag, the listener and the highlight are cleared when the shade's fade completes. Until
    // then it is the killed tweens that keep the demonstration from going on.
    ControlInputBlocker(false, [this] {
        PVEUITutorialManager* ui = Interface();
        if (ui != nullptr && ui->ShootingAnalogCanvas) {
            ui->EndHighlight(*ui->ShootingAnalogCanvas);
        }
        if (ui != nullptr && ui->ShootingAnalogScript) {
            ui->ShootingAnalogScript->onTouchStart.Remove(this, &InGameTutorial::StopAnimation);
        }
        AnimatingAnalog = false;
        ShowOverlay(false);
    });
}

// Automatic shooting.

void InGameTutorial::AutomaticShootingTutorial() {
    ShowOverlay(true);
    ControlContinueButton(true);
    ControlInputBlocker(true);
    if (ContinueButton) {
        ContinueButton->onClick.AddListener(this, &InGameTutorial::EndAutoShootingTutorial);
    }
    ShowText(kAutomaticShooting.english, kAutomaticShooting.arabic);
    PlaceTipBox(350.0f * kUp);
    // This tip explains something without a button of its own, so it has nothing to point at.
    ShowArrow(false);
}

// Gives the player back the input and the car's attack. The show method doesn't take them away, so
// code that holds them back before this tip relies on this end to release them.
void InGameTutorial::EndAutoShootingTutorial() {
    const IGameManager* match = IGameManager::Instance();
    if (match != nullptr && match->PlayerInput) {
        match->PlayerInput->paused = false;
    }
    if (ContinueButton) {
        ContinueButton->onClick.RemoveListener(this, &InGameTutorial::EndAutoShootingTutorial);
    }
    if (match != nullptr && match->UserCar) {
        match->UserCar->CanAttack = true;
    }
    ShowArrow(true);
    ShowOverlay(false);
}

// Driving.

void InGameTutorial::DrivingTutorial() {
    ShowOverlay(true);
    ControlContinueButton(false);
    // The shade must let touches through, because pressing a pedal is what ends this tip.
    ControlInputBlocker(false);
    if (IGameManager* match = IGameManager::Instance()) {
        // The listener is removed as the interface's method on the interface's type, the pair it
        // has to match to be found.
        match->onEnteredScreen.Remove<IInGameTutorial>(this, &IInGameTutorial::DrivingTutorial);
    }
    ShowText(kDriving.english, kDriving.arabic);
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        // A wave reset also closes the tip, so it doesn't depend on a pedal being pressed.
        waves->OnWaveReset.Add(this, &InGameTutorial::EndDrivingTutorial);
    }
    engine::Vec2 locator{0.0f};
    if (InGameControlsUIScript* controls = ControlsOfMatch()) {
        for (const engine::Ref<engine::VirtualButton>& pedal :
             {controls->DrivingButton, controls->ReversingButton}) {
            if (pedal) {
                pedal->onPress.Add(this, &InGameTutorial::EndDrivingTutorial);
            }
        }
        // Either pedal ends the tip, but only the driving pedal is used for its place. For a pedal
        // at (700, -300) the box goes to (600, 50) and the arrow to (600, -75).
        if (const auto* drive = controls->DrivingButton
                                    ? controls->DrivingButton->GetComponent<engine::RectTransform>()
                                    : nullptr) {
            locator = Locate(*drive);
        }
    }
    PlaceTipBox(locator + 350.0f * kUp + 100.0f * kLeft);
    PlaceArrow(locator + 225.0f * kUp + 100.0f * kLeft, kRight);
}

// Whichever of the two pedals or the wave reset came first, all three listeners are removed; one
// left behind would hide a later tip.
void InGameTutorial::EndDrivingTutorial() {
    if (InGameControlsUIScript* controls = ControlsOfMatch()) {
        for (const engine::Ref<engine::VirtualButton>& pedal :
             {controls->DrivingButton, controls->ReversingButton}) {
            if (pedal) {
                pedal->onPress.Remove(this, &InGameTutorial::EndDrivingTutorial);
            }
        }
    }
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->OnWaveReset.Remove(this, &InGameTutorial::EndDrivingTutorial);
    }
    ShowOverlay(false);
}

// Boss.

void InGameTutorial::BossTutorialNoPause() {
    ShowOverlay(true);
    if (ContinueButton) {
        ContinueButton->onClick.AddListener(this, &InGameTutorial::EndBossTutorial);
    }
    ControlContinueButton(true);
    // The game runs on under this tip, and touches pass the shade to the controls.
    ControlInputBlocker(false);
    ShowText(kBoss.english, kBoss.arabic);
    PlaceTipBox({450.0f, 0.0f});
    PlaceArrow({250.0f, 0.0f}, kUp);
}

void InGameTutorial::EndBossTutorial() {
    if (ContinueButton) {
        ContinueButton->onClick.RemoveListener(this, &InGameTutorial::EndBossTutorial);
    }
    // The press also lets the boss wave begin, so an end that skipped this call would only close
    // the tip.
    if (ITutorialRules* rules = Rules()) {
        rules->ContinueBossWaveStart();
    }
    ShowOverlay(false);
}

// Power-up.

void InGameTutorial::PowerupTutorialNoPause() {
    const PVEUITutorialManager* ui = Interface();
    if (IPowerupChoiceScreen* choice = ui != nullptr ? ui->PowerupChoice() : nullptr) {
        // The tip takes itself off the event that shows it, so the next set of power-ups doesn't
        // bring it up again.
        choice->OnFinishedPopulatingPowerups.Remove<IInGameTutorial>(
            this, &IInGameTutorial::PowerupTutorialNoPause);
        // Making a choice ends the tip, so the continue button is off and the shade lets touches
        // through to the choice screen.
        choice->OnFinishedChoosingPowerup.Add(this, &InGameTutorial::EndPowerupTutorial);
    }
    ControlContinueButton(false);
    ShowOverlay(true);
    ControlInputBlocker(false);
    ShowText(kPowerup.english, kPowerup.arabic);
    // The box sits at 0.3 of the overlay's size from its anchor: 1920 by 1080 gives (576, 324).
    // Without the transform the size is zero and the offset with it.
    const engine::Vec2 size = InGameTutorialTransform ? InGameTutorialTransform->Size() : engine::Vec2{0.0f};
    PlaceTipBox(0.3f * size);
    ShowArrow(false);
}

void InGameTutorial::EndPowerupTutorial() {
    const PVEUITutorialManager* ui = Interface();
    if (IPowerupChoiceScreen* choice = ui != nullptr ? ui->PowerupChoice() : nullptr) {
        choice->OnFinishedChoosingPowerup.Remove(this, &InGameTutorial::EndPowerupTutorial);
    }
    ShowArrow(true);
    ShowOverlay(false);
}

// Special attack.

void InGameTutorial::SpecialAttackTutorial() {
    ControlContinueButton(false);
    InGameControlsUIScript* controls = ControlsOfMatch();
    if (controls != nullptr && controls->specialAttackButton) {
        // The tip listens on the same button that fires the attack, so using the attack is what
        // closes it.
        controls->specialAttackButton->onClick.AddListener(this, &InGameTutorial::EndSpecialAttackTutorial);
    }
    ShowOverlay(true);
    engine::Vec2 locator{0.0f};
    const PVEUITutorialManager* ui = Interface();
    if (ui != nullptr && ui->SpecialAttackButtonCanvas) {
        if (const auto* rect = ui->SpecialAttackButtonCanvas->GetComponent<engine::RectTransform>()) {
            locator = Locate(*rect);
        }
    }
    ShowText(kSpecialAttack.english, kSpecialAttack.arabic);
    PlaceTipBox(locator + 425.0f * kLeft);
    // Lays the box out at once as well; the sequence started by ShowText does it again a frame
    // later.
    if (TextBoxLayoutGroup) {
        TextBoxLayoutGroup->SetLayout();
    }
    PlaceArrow(locator + 100.0f * kLeft, kDown);
}

// Gives the button's canvas its own sorting order back before the overlay goes, then unbinds, so
// that later attacks don't come here.
void InGameTutorial::EndSpecialAttackTutorial() {
    PVEUITutorialManager* ui = Interface();
    if (ui != nullptr && ui->SpecialAttackButtonCanvas) {
        ui->EndHighlight(*ui->SpecialAttackButtonCanvas);
    }
    InGameControlsUIScript* controls = ControlsOfMatch();
    if (controls != nullptr && controls->specialAttackButton) {
        controls->specialAttackButton->onClick.RemoveListener(this,
                                                              &InGameTutorial::EndSpecialAttackTutorial);
    }
    ShowOverlay(false);
}

// Death.

void InGameTutorial::ShowDeathTutorial(const std::string& engText, const std::string& arText) {
    // Bound to the revive button itself, so the tip closes with the revive and needs no continue
    // button.
    if (ButtonHelper* revive = FreeReviveButton()) {
        revive->onClick.AddListener(this, &InGameTutorial::EndDeathTutorial);
    }
    ShowOverlay(true);
    ControlContinueButton(false);
    // The shade has to let touches through to the revive button.
    ControlInputBlocker(false);
    ShowText(engText, arText);
    PlaceTipBox({0.0f, 300.0f});
    PlaceArrow({0.0f, 275.0f}, kLeft);
}

void InGameTutorial::EndDeathTutorial() {
    if (ButtonHelper* revive = FreeReviveButton()) {
        revive->onClick.RemoveListener(this, &InGameTutorial::EndDeathTutorial);
    }
    ShowOverlay(false);
}

// Store.

void InGameTutorial::GarageStoreTutorial() {
    ShowOverlay(true);
    ControlContinueButton(true);
    ControlInputBlocker(false);
    if (ContinueButton) {
        ContinueButton->onClick.AddListener(this, &InGameTutorial::EndGarageStoreTutorial);
    }
    ShowText(kStore.english, kStore.arabic);
    // Set after ShowText but still in time, since the sequence lays the box out a frame later.
    SetTextMinimumWidth(kStoreTextWidth);
    PlaceTipBox(engine::Vec2{0.0f});
    ShowArrow(false);
}

// Besides closing the tip, this press lets the end of the round go on through the rules. The text
// width and the arrow are restored for the other tips.
void InGameTutorial::EndGarageStoreTutorial() {
    if (ContinueButton) {
        ContinueButton->onClick.RemoveListener(this, &InGameTutorial::EndGarageStoreTutorial);
    }
    if (ITutorialRules* rules = Rules()) {
        rules->CompleteEndRoundFunction();
    }
    SetTextMinimumWidth(kTextWidth);
    ShowArrow(true);
    ShowOverlay(false);
}

void InGameTutorial::Describe(engine::TypeBuilder<InGameTutorial>& type) {
    // This is the one field registered without Required; the power-up tip falls back to a zero
    // size when it is absent.
    type.Field("InGameTutorialTransform", &InGameTutorial::InGameTutorialTransform)
        .Field("TipText", &InGameTutorial::TipText, engine::Required)
        .Field("ContinueButton", &InGameTutorial::ContinueButton, engine::Required)
        .Field("TipBox", &InGameTutorial::TipBox, engine::Required)
        .Field("Arrow", &InGameTutorial::Arrow, engine::Required)
        .Field("InvisibleButtonTransform", &InGameTutorial::InvisibleButtonTransform, engine::Required)
        .Field("ContinueButtonTransform", &InGameTutorial::ContinueButtonTransform, engine::Required)
        .Field("TextBoxLayoutGroup", &InGameTutorial::TextBoxLayoutGroup, engine::Required)
        .Field("FingerHolderTransform", &InGameTutorial::FingerHolderTransform, engine::Required)
        .Field("Shade", &InGameTutorial::Shade, engine::Required)
        .Operation("FinishTutorialIntro", &InGameTutorial::FinishTutorialIntro)
        .Operation("EndMarkerTutorial", &InGameTutorial::EndMarkerTutorial)
        .Operation("StopAnimation", &InGameTutorial::StopAnimation)
        .Operation("EndAutoShootingTutorial", &InGameTutorial::EndAutoShootingTutorial)
        .Operation("EndBossTutorial", &InGameTutorial::EndBossTutorial)
        .Operation("EndGarageStoreTutorial", &InGameTutorial::EndGarageStoreTutorial);
}
