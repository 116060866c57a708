/*
 * Runs one card from its spin to the pick. Initialize fills in the picture and name and starts
 * RouletteAnimation, whose spin hands over to two tweens and then to Settle, which reveals the
 * result and counts the card in on the screen. Pick grants the power-up, tells the match's UI that
 * the choice is over and releases the wave. Clear hides what Settle showed and has to run before
 * the card is initialized again, since Initialize adds a click listener each time.
 */
#include "hud/PowerUpUIObject.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/PVEUIManager.h"
#include "hud/PowerUpScreenUI.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/PowerUpBehaviour.h"
#include "modes/powerups/PowerUpManager.h"

namespace {

constexpr float kSpinSeconds = 1.0f;
constexpr float kDipSeconds = 0.1f;  // each way
constexpr float kDip = 10.0f;
constexpr float kNameFadeSeconds = 0.1f;

}  // namespace

void PowerUpUIObject::WakeStep() {
    if (PowerupIconHolder) {
        // The dip is measured from this stored position and not from the current one, so repeated
        // spins cannot shift the holder.
        defaultHolderPosition = PowerupIconHolder->anchoredPosition;
    }
}

void PowerUpUIObject::Initialize(PowerUpBehaviour* newPowerUp, PowerUpScreenUI& screen) {
    currentPowerUp = newPowerUp;
    screen_ = &screen;
    powerUpButton->onClick.AddListener(this, &PowerUpUIObject::Pick);
    const PowerUp* data = newPowerUp != nullptr ? newPowerUp->PowerupData : nullptr;
    if (data != nullptr) {
        powerUpImage->sprite = data->powerUpSprite;
        // The size tests keep a list with one name or none from being read past its end.
        PowerupNameLanguageSelector->SetTexts(data->powerupName.size() > 0 ? data->powerupName[0] : "",
                                              data->powerupName.size() > 1 ? data->powerupName[1] : "");
        PowerupNameLanguageSelector->UpdateLanguage();
    }
    if (animationRoutine.Running()) {
        engine::Log::Error("animation coroutine was called but its still running", this);
        return;
    }
    animationRoutine = StartSequence(RouletteAnimation());
}

engine::Sequence PowerUpUIObject::RouletteAnimation() {
    scrollingImage->SetActive(true);
    co_await engine::WaitSeconds(kSpinSeconds);
    // The sequence ends once the dip has been started; the rest runs in the tween callbacks. The
    // holder goes down 10 units and back, so the card settles about 1.0 + 0.1 + 0.1 = 1.2 s after
    // its spin began.
    engine::WidgetTweens::AnchorMove(*PowerupIconHolder, defaultHolderPosition - engine::Vec2{0.0f, kDip},
                                     kDipSeconds)
        .OnComplete([this] {
            engine::WidgetTweens::AnchorMove(*PowerupIconHolder, defaultHolderPosition, kDipSeconds)
                .OnComplete([this] { Settle(); });
        });
}

void PowerUpUIObject::Settle() {
    scrollingImage->SetActive(false);
    powerUpImage->Owner().SetActive(true);
    AnimatedFrame->SetActive(true);
    engine::WidgetTweens::Fade(*powerupName, 1.0f, kNameFadeSeconds);
    // The button takes clicks from here, but Pick ignores them until the screen says that the
    // filled cards have all settled.
    powerUpButton->SetInteractable(true);
    if (screen_ != nullptr) {
        screen_->PowerupReady();
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(EndOfAnimationAudioClip);
    }
    animationRoutine.Reset();
}

void PowerUpUIObject::Pick() {
    // A pick while other cards still spin would leave the roll running behind the closed screen.
    if (screen_ == nullptr || !screen_->CheckReady() || currentPowerUp == nullptr) {
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::ItemEquip);
    }
    // Switched off before the grant so that a second click cannot grant the power-up again. Clear
    // sets currentPowerUp to null, so the grant also has to come before the card is cleared.
    powerUpButton->SetInteractable(false);
    PowerUpManager::ChooseForUserCar(*currentPowerUp);
    if (auto* root = dynamic_cast<PVEUIManager*>(IUIManager::OfMatch())) {
        root->FinishedPickingPowerup();
    }
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->leveling = false;
    }
}

void PowerUpUIObject::Clear() {
    powerUpButton->onClick.RemoveAllListeners();
    // Only the alpha changes, so the name keeps its colour for the fade in Settle.
    engine::Color transparent = powerupName->color;
    transparent.a = 0.0f;
    powerupName->color = transparent;
    powerUpButton->SetInteractable(false);
    AnimatedFrame->SetActive(false);
    powerUpImage->Owner().SetActive(false);
    Owner().SetActive(false);
    currentPowerUp = nullptr;
}

void PowerUpUIObject::Describe(engine::TypeBuilder<PowerUpUIObject>& type) {
    type.Field("powerUpButton", &PowerUpUIObject::powerUpButton, engine::Required)
        .Field("PowerupIconHolder", &PowerUpUIObject::PowerupIconHolder, engine::Required)
        .Field("scrollingImage", &PowerUpUIObject::scrollingImage, engine::Required)
        .Field("powerUpImage", &PowerUpUIObject::powerUpImage, engine::Required)
        .Field("powerupName", &PowerUpUIObject::powerupName, engine::Required)
        .Field("PowerupNameLanguageSelector", &PowerUpUIObject::PowerupNameLanguageSelector, engine::Required)
        .Field("AnimatedFrame", &PowerUpUIObject::AnimatedFrame, engine::Required)
        .Field("EndOfAnimationAudioClip", &PowerUpUIObject::EndOfAnimationAudioClip);
}
