/*
 * Runs the controls panel for the user's car. The charge reports come in through ChangeSpecial,
 * which fills the bar and announces readiness once; the special button's press and release go out
 * to the car and its special through ShootSpecial and the two radius methods.
 * InitializedSpecialAttack links the two paths: the first ready report raises it and a fired
 * special lowers it, so the next charge can be announced again. InitializeControls has to run
 * before the button works, since it does the binding.
 */
#include "hud/InGameControlsUIScript.h"

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/AudioManager.h"
#include "combat/specials/SpecialAttack.h"
#include "engine/content/TypeRegistry.h"
#include "hud/UIManager.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "interfaces/modes/IGameManager.h"

namespace {

// The match's overlay message, in Arabic when that is the language and in English otherwise.
void Tell(const char* english, const char* arabic) {
    // Without a root for the match the message is dropped.
    if (UIManager* root = UIManager::OfMatch()) {
        root->ShowOverLayedText(ILanguageSelector::CurrentLanguage() == Language::Arabic ? arabic : english);
    }
}

void PlaySound(AudioType sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(sound);
    }
}

NewPlayerCar* UserCar() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->UserCar.Get() : nullptr;
}

SpecialAttack* UserSpecial() {
    const NewPlayerCar* car = UserCar();
    return car != nullptr ? car->specialAttackScript.Get() : nullptr;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* shown = object.Get()) {
        shown->SetActive(active);
    }
}

}  // namespace

void InGameControlsUIScript::InitializeControls() {
    InitializeSpecialAttackButton();
    if (aimingJoystick) {
        // Taken from the layout as it stands at this moment, so the joystick must not have been
        // moved before. The driving joystick's default is a content field instead, and is only
        // written back.
        aimingJoyStickDefaultPosition = aimingJoystick->anchoredPosition;
    }
    ResetDrivingJoystick();
    SetActive(FullScreenDrivingControls, false);
    SetActive(AllDrivingControls, true);
    if (ManualDrivingControls) {
        ManualDrivingControls->Owner().SetActive(true);
    }
    // The parent is switched off, which takes the stick with it; a stick without a parent is left
    // as it is.
    if (aimingJoystick && aimingJoystick->Owner().Parent() != nullptr) {
        aimingJoystick->Owner().Parent()->SetActive(false);
    }
}

void InGameControlsUIScript::InitializeSpecialAttackButton() {
    if (ButtonHelper* button = specialAttackButton.Get()) {
        // Both handlers hang on the release, with the shot added ahead of the hiding, so the
        // radius goes away whether or not the shot was accepted.
        button->OnClickUp.Add(this, &InGameControlsUIScript::ShootSpecial);
        button->OnClickUp.Add(this, &InGameControlsUIScript::HideSpecialRadius);
        button->OnClickDown.Add(this, &InGameControlsUIScript::ShowSpecialRadius);
    }
}

void InGameControlsUIScript::ChangeSpecial(float currentSpVal, float maxSpVal, bool val) {
    // The flag turns a stream of ready reports into one announcement. Reports of (50, 100, false),
    // (100, 100, true) and (100, 100, true) set the bar to 0.5, 1 and 1, and only the second plays
    // the sound.
    if (val && !InitializedSpecialAttack) {
        ToggleSpecialAttackUIAnimation(true);
        PlaySound(AudioType::SpecialAttackReady);
        Tell("Special attack is ready!", "الهجوم المميز جاهز!");
    }
    // A full charge of 0 cannot be divided by, so such a report leaves the bar as it was.
    if (engine::Image* bar = specialAttackBar.Get(); bar != nullptr && maxSpVal > 0.0f) {
        bar->SetFillAmount(currentSpVal / maxSpVal);
    }
}

void InGameControlsUIScript::ShootSpecial() {
    NewPlayerCar* car = UserCar();
    if (car == nullptr) {
        return;
    }
    if (!car->SpecialAttackReady) {
        Tell("Special attack is still charging", "الهجوم المميز غير جاهز");
        return;
    }
    // Action both tries the attack and tells whether it went off, so it is called just once per
    // release. Only a true result empties the bar and lowers the ready flag.
    if (car->Action()) {
        PlaySound(AudioType::HighDing);
        TurnOffSpecialAttackUI();
    } else {
        PlaySound(AudioType::RefusePurchase);
        Tell("no enemies in range", "لا يوجد أعداء بالمدى");
    }
}

void InGameControlsUIScript::TurnOffSpecialAttackUI() {
    if (engine::Image* bar = specialAttackBar.Get()) {
        bar->SetFillAmount(0.0f);
    }
    ToggleSpecialAttackUIAnimation(false);
}

void InGameControlsUIScript::ToggleSpecialAttackUIAnimation(bool val) {
    if (engine::Animator* animator = specialAttackAnimation.Get()) {
        animator->SetBool("Initialized", val);
    }
    // Set outside the animator check, so a panel without an animator still announces each charge
    // only once.
    InitializedSpecialAttack = val;
}

void InGameControlsUIScript::ShowSpecialRadius() {
    if (SpecialAttack* special = UserSpecial()) {
        special->EnableRadiusVFX();
    }
}

void InGameControlsUIScript::HideSpecialRadius() {
    if (SpecialAttack* special = UserSpecial()) {
        special->DisableRadiusVFX();
    }
}

void InGameControlsUIScript::ShowControlScheme(bool analog) {
    SetActive(dPadControls, !analog);
    SetActive(analogControls, analog);
    if (drivingBGSprite) {
        drivingBGSprite->Owner().SetActive(analog);
    }
    // The stick may have been left away from its place when this scheme was last hidden, so it
    // starts again from its default.
    if (analog) {
        ResetDrivingJoystick();
    }
}

void InGameControlsUIScript::ResetDrivingJoystick() {
    if (drivingJoystick) {
        drivingJoystick->anchoredPosition = drivingJoyStickDefaultPosition;
    }
}

void InGameControlsUIScript::Describe(engine::TypeBuilder<InGameControlsUIScript>& type) {
    type.Base<IInGameControlsUIScript>()
        .Field("PauseButton", &InGameControlsUIScript::PauseButton)
        .Field("gameCanvas", &InGameControlsUIScript::gameCanvas)
        .Field("drivingJoystick", &InGameControlsUIScript::drivingJoystick)
        .Field("aimingJoystick", &InGameControlsUIScript::aimingJoystick)
        .Field("ManualDrivingControls", &InGameControlsUIScript::ManualDrivingControls)
        .Field("drivingBGSprite", &InGameControlsUIScript::drivingBGSprite)
        .Field("drivingJoyStickDefaultPosition", &InGameControlsUIScript::drivingJoyStickDefaultPosition)
        .Field("InGameUI", &InGameControlsUIScript::InGameUI)
        .Field("DrivingButton", &InGameControlsUIScript::DrivingButton)
        .Field("ReversingButton", &InGameControlsUIScript::ReversingButton)
        .Field("shootAndDriveControls", &InGameControlsUIScript::shootAndDriveControls)
        .Field("analogControls", &InGameControlsUIScript::analogControls)
        .Field("dPadControls", &InGameControlsUIScript::dPadControls)
        .Field("AllDrivingControls", &InGameControlsUIScript::AllDrivingControls)
        .Field("FullScreenDrivingControls", &InGameControlsUIScript::FullScreenDrivingControls)
        .Field("specialAttackAnimation", &InGameControlsUIScript::specialAttackAnimation)
        .Field("specialAttackButton", &InGameControlsUIScript::specialAttackButton)
        .Field("specialAttackBar", &InGameControlsUIScript::specialAttackBar)
        .Operation("ResetDrivingJoystick", &InGameControlsUIScript::ResetDrivingJoystick);
}
