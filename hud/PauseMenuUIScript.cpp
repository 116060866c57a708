/*
 * Runs the pause menu and its four two-way switches for controls, sound, music and language. Pause
 * stops game time and bounces the panel in; Unpause reverses both. Each switch follows one cycle:
 * the toggle stores the new setting, MoveSwitch locks the button and slides the knob, and the
 * matching Initialize method reads the setting back and unlocks the button through ShowSwitch.
 * Set-up calls the same Initialize methods, so the first look and the look after a toggle come
 * from the same code.
 */
#include "hud/PauseMenuUIScript.h"

#include <utility>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/AudioManager.h"
#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "hud/AVCNewInput.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/ModalBounce.h"
#include "hud/UIManager.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IGameStatics.h"

namespace {

constexpr float kKnobSeconds = 0.25f;
constexpr float kEngineRestartDelay = 0.1f;

NewPlayerCar* UserCar() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->UserCar.Get() : nullptr;
}

void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

}  // namespace

void PauseMenuUIScript::Pause() {
    IGameManager* match = IGameManager::Instance();
    const IUIManager* root = IUIManager::OfMatch();
    // Refused when already paused, while another screen shows, or before the match has started.
    // The focus and application steps call this freely and rely on these tests.
    if (match == nullptr || match->isPaused || (root != nullptr && root->ShowingAScreen) ||
        !IGameManager::MatchStarted()) {
        return;
    }
    match->isPaused = true;
    // From here on, whatever runs on game time stands still, so the panel and the knobs have to
    // move on real time.
    engine::Time::SetTimeScale(0.0f);
    PauseMenuAnimation();
}

// Has no guard of its own: it sets the scale to 1 whatever it was before, and does so even without
// a match.
void PauseMenuUIScript::Unpause() {
    if (IGameManager* match = IGameManager::Instance()) {
        match->isPaused = false;
    }
    engine::Time::SetTimeScale(1.0f);
    SetActive(pauseCanvas ? &pauseCanvas->Owner() : nullptr, false);
    if (NewPlayerCar* car = UserCar()) {
        // PauseMenuAnimation stopped the engine sound, so it has to be started again here.
        car->PlayEngineAudio(kEngineRestartDelay);
    }
}

void PauseMenuUIScript::PauseMenuAnimation() {
    if (pauseMenuHolder) {
        const float canvasHeight = pauseCanvas ? pauseCanvas->Size().y : 0.0f;
        // The start is half a canvas below the resting place: a canvas 1080 high gives y = -540.
        // It must be set before the bounce, whose first move starts from wherever the panel
        // stands.
        pauseMenuHolder->anchoredPosition = {0.0f, -0.5f * canvasHeight};
        // The stored size is passed, not the current sizeDelta, which an interrupted bounce could
        // have left between two sizes.
        ModalBounce::Play(*pauseMenuHolder, panelSize_);
    }
    SetActive(pauseCanvas ? &pauseCanvas->Owner() : nullptr, true);
    if (NewPlayerCar* car = UserCar()) {
        car->StopEngineAudio();
    }
}

void PauseMenuUIScript::InitializePauseMenu() {
    if (pauseMenuHolder) {
        // Taken once, before any bounce changes sizeDelta, as every later bounce ends at this
        // size.
        panelSize_ = pauseMenuHolder->sizeDelta;
    }
    const UIManager* root = UIManager::OfMatch();
    // The pause button belongs to the controls panel, not to this menu, so it is reached through
    // the root and skipped when either is missing.
    if (InGameControlsUIScript* controls = root != nullptr ? root->ControlsPanel() : nullptr;
        controls != nullptr && controls->PauseButton) {
        controls->PauseButton->onClick.AddListener(this, &PauseMenuUIScript::Pause);
    }
    if (pauseMenuResumeButton) {
        pauseMenuResumeButton->onClick.AddListener(this, &PauseMenuUIScript::Unpause);
    }
    if (pauseMenuReturnButton) {
        pauseMenuReturnButton->onClick.AddListener([] {
            if (IGameManager* match = IGameManager::Instance()) {
                match->Restart();
            }
        });
    }
    if (controlToggleButton) {
        controlToggleButton->onClick.AddListener(this, &PauseMenuUIScript::TogglePlayerDrivingControls);
    }
    // Each switch gets its listener first and is then set to the stored setting, which also makes
    // its button usable.
    InitializePlayerControls();
    if (VolumeToggleButton) {
        VolumeToggleButton->onClick.AddListener(this, &PauseMenuUIScript::ToggleVolume);
    }
    InitializeVolumeSettings();
    if (musicToggleButton) {
        musicToggleButton->onClick.AddListener(this, &PauseMenuUIScript::ToggleMusic);
    }
    InitializeMusicSettings();
    if (LanguageToggleButton) {
        LanguageToggleButton->onClick.AddListener(this, &PauseMenuUIScript::ToggleLanguage);
    }
    InitializeLanguageSettings();
}

// Applies the stored scheme in three places: the on-screen controls, the switch and the player's
// input. Any value other than Dpad counts as analog.
void PauseMenuUIScript::InitializePlayerControls() {
    const bool analog = IGameStatics::CurrentControls() != Controls::Dpad;
    if (const UIManager* root = UIManager::OfMatch()) {
        if (InGameControlsUIScript* controls = root->ControlsPanel()) {
            controls->ShowControlScheme(analog);
        }
    }
    // The D-pad is the plus side of this switch, hence the negation.
    ShowSwitch(controlKnobTransform.Get(), controlToggleButton.Get(), dPadSprite.Get(), analogSprite.Get(),
               !analog);
    const IGameManager* match = IGameManager::Instance();
    // Only an AVCNewInput has this flag; any other input is left as it is.
    if (auto* input = match != nullptr ? dynamic_cast<AVCNewInput*>(match->PlayerInput.Get()) : nullptr) {
        input->directionalControls = !analog;
    }
}

void PauseMenuUIScript::InitializeVolumeSettings() {
    const AudioManager* audio = AudioManager::Instance();
    // Without an audio manager the switch shows off.
    ShowSwitch(volumeKnobTransform.Get(), VolumeToggleButton.Get(), volumeOnSprite.Get(),
               volumeOffSprite.Get(), audio != nullptr && audio->SoundEnabled());
}

void PauseMenuUIScript::InitializeMusicSettings() {
    const AudioManager* audio = AudioManager::Instance();
    ShowSwitch(musicKnobTransform.Get(), musicToggleButton.Get(), musicOnSprite.Get(), musicOffSprite.Get(),
               audio != nullptr && audio->MusicEnabled());
}

// The scene's texts follow the language through the seam's change event, which the switch raised.
void PauseMenuUIScript::InitializeLanguageSettings() {
    // Any language other than English shows on the plus side with the Arabic sprite.
    ShowSwitch(LanguageKnobTransform.Get(), LanguageToggleButton.Get(), arabicSprite.Get(),
               englishSprite.Get(), ILanguageSelector::CurrentLanguage() != Language::English);
}

void PauseMenuUIScript::TogglePlayerDrivingControls() {
    // Any scheme other than Analog switches to Analog.
    const Controls next =
        IGameStatics::CurrentControls() == Controls::Analog ? Controls::Dpad : Controls::Analog;
    IGameStatics::SetCurrentControls(next);
    // The setting is already stored, but the on-screen controls and the input change only when the
    // knob arrives and the callback reads it.
    MoveSwitch(controlKnobTransform.Get(), controlToggleButton.Get(), next == Controls::Dpad,
               [this] { InitializePlayerControls(); });
}

void PauseMenuUIScript::ToggleVolume() {
    ToggleAudio(&AudioManager::SoundEnabled, &AudioManager::SetSoundEnabled, volumeKnobTransform.Get(),
                VolumeToggleButton.Get(), [this] { InitializeVolumeSettings(); });
}

void PauseMenuUIScript::ToggleMusic() {
    ToggleAudio(&AudioManager::MusicEnabled, &AudioManager::SetMusicEnabled, musicKnobTransform.Get(),
                musicToggleButton.Get(), [this] { InitializeMusicSettings(); });
}

// Serves sound and music alike: the member pointers choose which setting is read and written, and
// settle redraws the matching switch.
void PauseMenuUIScript::ToggleAudio(bool (AudioManager::*enabled)() const,
                                    void (AudioManager::*setEnabled)(bool), engine::RectTransform* knob,
                                    engine::Button* button, std::function<void()> settle) {
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) {
        return;
    }
    (audio->*setEnabled)(!(audio->*enabled)());
    // The setting is read back after the change, so the knob goes to the side the audio manager
    // reports.
    MoveSwitch(knob, button, (audio->*enabled)(), std::move(settle));
}

void PauseMenuUIScript::ToggleLanguage() {
    const Language next =
        ILanguageSelector::CurrentLanguage() == Language::Arabic ? Language::English : Language::Arabic;
    ILanguageSelector::ChangeLanguage(next);
    // The language changes before the knob starts to slide; the callback then only settles the
    // switch.
    MoveSwitch(LanguageKnobTransform.Get(), LanguageToggleButton.Get(), next != Language::English,
               [this] { InitializeLanguageSettings(); });
}

void PauseMenuUIScript::ApplicationFocusStep(bool focused) {
    // Losing focus pauses, but regaining it does not resume; the player does that with the button.
    // If the application pause arrives as well, Pause ignores the second call.
    if (!focused) {
        Pause();
    }
}

void PauseMenuUIScript::ApplicationPauseStep(bool paused) {
    if (paused) {
        Pause();
    }
}

void PauseMenuUIScript::ShowSwitch(engine::RectTransform* knob, engine::Button* button,
                                   engine::SceneObject* plusSprite, engine::SceneObject* minusSprite,
                                   bool plus) const {
    SetActive(plusSprite, plus);
    SetActive(minusSprite, !plus);
    if (knob != nullptr) {
        // The two sides mirror each other about zero: with knobTransformValue 30 the knob stands
        // at 30 or -30.
        knob->anchoredPosition.x = plus ? knobTransformValue : -knobTransformValue;
    }
    if (button != nullptr) {
        // Ends the lock that MoveSwitch puts on the button, so each settle callback has to come
        // through here.
        button->SetInteractable(true);
    }
}

void PauseMenuUIScript::MoveSwitch(engine::RectTransform* knob, engine::Button* button, bool plus,
                                   std::function<void()> settle) {
    if (button != nullptr) {
        // Locked while the knob slides, so a second press cannot start a rival tween or flip the
        // setting again midway.
        button->SetInteractable(false);
    }
    if (knob == nullptr) {
        // With no knob to wait for, the switch settles at once; otherwise the button would stay
        // locked.
        settle();
        return;
    }
    // The slide starts from the knob's current x. It runs on real time because the menu is open
    // while the time scale is 0, where a game-time tween would neither move nor call settle.
    engine::Tweens::To<float>([knob] { return knob->anchoredPosition.x; },
                              [knob](float x) { knob->anchoredPosition.x = x; },
                              plus ? knobTransformValue : -knobTransformValue, kKnobSeconds)
        .SetTarget(*knob)
        .SetRealTime()
        .OnComplete(std::move(settle));
}

void PauseMenuUIScript::Describe(engine::TypeBuilder<PauseMenuUIScript>& type) {
    // Only the canvas is Required. The other references may be left empty, and the code passes
    // over a missing button, knob or sprite.
    type.Base<IPauseMenuUIScript>()
        .Field("pauseCanvas", &PauseMenuUIScript::pauseCanvas, engine::Required)
        .Field("pauseMenuHolder", &PauseMenuUIScript::pauseMenuHolder)
        .Field("pauseMenuResumeButton", &PauseMenuUIScript::pauseMenuResumeButton)
        .Field("pauseMenuReturnButton", &PauseMenuUIScript::pauseMenuReturnButton)
        .Field("knobTransformValue", &PauseMenuUIScript::knobTransformValue)
        .Field("LanguageKnobTransform", &PauseMenuUIScript::LanguageKnobTransform)
        .Field("LanguageToggleButton", &PauseMenuUIScript::LanguageToggleButton)
        .Field("arabicSprite", &PauseMenuUIScript::arabicSprite)
        .Field("englishSprite", &PauseMenuUIScript::englishSprite)
        .Field("controlKnobTransform", &PauseMenuUIScript::controlKnobTransform)
        .Field("controlToggleButton", &PauseMenuUIScript::controlToggleButton)
        .Field("dPadSprite", &PauseMenuUIScript::dPadSprite)
        .Field("analogSprite", &PauseMenuUIScript::analogSprite)
        .Field("volumeKnobTransform", &PauseMenuUIScript::volumeKnobTransform)
        .Field("VolumeToggleButton", &PauseMenuUIScript::VolumeToggleButton)
        .Field("volumeOnSprite", &PauseMenuUIScript::volumeOnSprite)
        .Field("volumeOffSprite", &PauseMenuUIScript::volumeOffSprite)
        .Field("musicKnobTransform", &PauseMenuUIScript::musicKnobTransform)
        .Field("musicToggleButton", &PauseMenuUIScript::musicToggleButton)
        .Field("musicOnSprite", &PauseMenuUIScript::musicOnSprite)
        .Field("musicOffSprite", &PauseMenuUIScript::musicOffSprite);
}
