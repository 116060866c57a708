#pragma once
// The in-run pause menu, the base of the wave-mode and versus ones: a panel with resume and return
// buttons and four two-position switches (control scheme, sound, music, language). It pauses by
// itself when the application loses focus or goes to the background.
//
// A pause is refused while the game is already paused, while a modal screen is open or before the
// game has started. It stops the game's clock and opens the panel with a bounce on real time (0.2 s).
// A switch's knob sits at +knobTransformValue for Dpad, on, and any language but English, else at
// -knobTransformValue; a tap moves it over 0.25 s of real time, during which the switch takes no tap.

#include <functional>

#include "combat/scene/AudioManager.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "hud/ButtonHelper.h"
#include "interfaces/hud/IPauseMenuUIScript.h"

class PauseMenuUIScript : public IPauseMenuUIScript {
public:
    static void Describe(engine::TypeBuilder<PauseMenuUIScript>& type);

    engine::Ref<engine::RectTransform> pauseCanvas;
    engine::Ref<engine::RectTransform> pauseMenuHolder;  // the moving panel
    engine::Ref<ButtonHelper> pauseMenuResumeButton;
    engine::Ref<ButtonHelper> pauseMenuReturnButton;
    float knobTransformValue = 25.0f;  // a switch's knob sits at + or - this on x
    engine::Ref<engine::RectTransform> LanguageKnobTransform;
    engine::Ref<engine::Button> LanguageToggleButton;
    engine::Ref<engine::SceneObject> arabicSprite;
    engine::Ref<engine::SceneObject> englishSprite;
    engine::Ref<engine::RectTransform> controlKnobTransform;
    engine::Ref<engine::Button> controlToggleButton;
    engine::Ref<engine::SceneObject> dPadSprite;
    engine::Ref<engine::SceneObject> analogSprite;
    engine::Ref<engine::RectTransform> volumeKnobTransform;
    engine::Ref<engine::Button> VolumeToggleButton;
    engine::Ref<engine::SceneObject> volumeOnSprite;
    engine::Ref<engine::SceneObject> volumeOffSprite;
    engine::Ref<engine::RectTransform> musicKnobTransform;
    engine::Ref<engine::Button> musicToggleButton;
    engine::Ref<engine::SceneObject> musicOnSprite;
    engine::Ref<engine::SceneObject> musicOffSprite;

    virtual void Unpause();
    virtual void Pause();
    // The match's start, called by the interface root: the buttons bound, the switches shown.
    virtual void InitializePauseMenu();
    void PauseMenuAnimation();

    // Each shows its switch's stored state and makes the switch take taps again.
    void InitializePlayerControls();
    void InitializeVolumeSettings();
    void InitializeMusicSettings();
    void InitializeLanguageSettings();
    // Each flips its stored value and moves its knob, then shows the stored state.
    void TogglePlayerDrivingControls();
    void ToggleVolume();
    void ToggleMusic();
    void ToggleLanguage();

    void ApplicationFocusStep(bool focused) override;
    void ApplicationPauseStep(bool paused) override;

private:
    void ShowSwitch(engine::RectTransform* knob, engine::Button* button, engine::SceneObject* plusSprite,
                    engine::SceneObject* minusSprite, bool plus) const;
    // Flips one of the sound manager's switches and moves its knob.
    void ToggleAudio(bool (AudioManager::*enabled)() const, void (AudioManager::*setEnabled)(bool),
                     engine::RectTransform* knob, engine::Button* button, std::function<void()> settle);
    // The button stops taking taps, the knob moves, and `settle` runs when it is there.
    void MoveSwitch(engine::RectTransform* knob, engine::Button* button, bool plus,
                    std::function<void()> settle);

    engine::Vec2 panelSize_{0.0f};  // the panel's own size, which each opening ends at
};
