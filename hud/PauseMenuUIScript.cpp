#include "hud/PauseMenuUIScript.h"

#include "engine/content/TypeRegistry.h"
#include "hud/AVCNewInput.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/UIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IGameStatics.h"

void PauseMenuUIScript::InitializePauseMenu() {
    InitializePlayerControls();
}

void PauseMenuUIScript::InitializePlayerControls() {
    const bool analog = IGameStatics::CurrentControls() != Controls::Dpad;
    if (const UIManager* root = UIManager::OfMatch()) {
        if (InGameControlsUIScript* controls = root->ControlsPanel()) {
            controls->ShowControlScheme(analog);
        }
    }
    if (dPadSprite) {
        dPadSprite->SetActive(!analog);
    }
    if (analogSprite) {
        analogSprite->SetActive(analog);
    }
    if (controlKnobTransform) {
        controlKnobTransform->anchoredPosition.x = analog ? -knobTransformValue : knobTransformValue;
    }
    if (controlToggleButton) {
        controlToggleButton->SetInteractable(true);
    }
    const IGameManager* match = IGameManager::Instance();
    if (auto* input = match != nullptr ? dynamic_cast<AVCNewInput*>(match->PlayerInput.Get()) : nullptr) {
        input->directionalControls = !analog;
    }
}

void PauseMenuUIScript::Describe(engine::TypeBuilder<PauseMenuUIScript>& type) {
    type.Base<IPauseMenuUIScript>()
        .Field("pauseCanvas", &PauseMenuUIScript::pauseCanvas, engine::Required)
        .Field("pauseMenuHolder", &PauseMenuUIScript::pauseMenuHolder)
        .Field("knobTransformValue", &PauseMenuUIScript::knobTransformValue)
        .Field("controlKnobTransform", &PauseMenuUIScript::controlKnobTransform)
        .Field("controlToggleButton", &PauseMenuUIScript::controlToggleButton)
        .Field("dPadSprite", &PauseMenuUIScript::dPadSprite)
        .Field("analogSprite", &PauseMenuUIScript::analogSprite);
}
