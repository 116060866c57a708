#include "hud/InGameControlsUIScript.h"

#include "combat/scene/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "hud/UIManager.h"
#include "interfaces/menus/ILanguageSelector.h"

namespace {

// The text of the current language: Arabic when it is Arabic, English otherwise.
const char* Localised(const char* english, const char* arabic) {
    return ILanguageSelector::CurrentLanguage() == Language::Arabic ? arabic : english;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* shown = object.Get()) {
        shown->SetActive(active);
    }
}

}  // namespace

void InGameControlsUIScript::InitializeControls() {
    if (aimingJoystick) {
        aimingJoyStickDefaultPosition = aimingJoystick->anchoredPosition;
    }
    ResetDrivingJoystick();
    SetActive(FullScreenDrivingControls, false);
    SetActive(AllDrivingControls, true);
    if (ManualDrivingControls) {
        ManualDrivingControls->Owner().SetActive(true);
    }
    if (aimingJoystick && aimingJoystick->Owner().Parent() != nullptr) {
        aimingJoystick->Owner().Parent()->SetActive(false);
    }
}

void InGameControlsUIScript::ChangeSpecial(float currentSpVal, float maxSpVal, bool val) {
    if (val && !InitializedSpecialAttack) {
        ToggleSpecialAttackUIAnimation(true);
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySfx(AudioType::SpecialAttackReady);
        }
        if (UIManager* root = UIManager::OfMatch()) {
            root->ShowOverLayedText(Localised("Special attack is ready!", "الهجوم المميز جاهز!"));
        }
    }
    if (engine::Image* bar = specialAttackBar.Get(); bar != nullptr && maxSpVal > 0.0f) {
        bar->SetFillAmount(currentSpVal / maxSpVal);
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
    InitializedSpecialAttack = val;
}

void InGameControlsUIScript::ShowControlScheme(bool analog) {
    SetActive(dPadControls, !analog);
    SetActive(analogControls, analog);
    if (drivingBGSprite) {
        drivingBGSprite->Owner().SetActive(analog);
    }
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
