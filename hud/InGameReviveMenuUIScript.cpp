/*
 * Offers to revive the car against a countdown and turns the player's choice into a revive or a
 * death. ShowReviveMenu prepares the match, then the opening, the bounce and the timer follow one
 * another. The offer ends through gems, the video, giving up or an empty bar, and each ending
 * calls ResetReviveMenu before RevivePlayer or KillPlayer. That order matters, because the reset
 * silences the engine sound that reviving starts again.
 */
#include "hud/InGameReviveMenuUIScript.h"

#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/InRunOffer.h"
#include "hud/LocalisedText.h"
#include "hud/UIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/online/IMediationAdvertismentsBase.h"
#include "interfaces/profile/IStageRecords.h"

namespace {

constexpr float kCountdownSoundDelay = 0.1f;
constexpr float kGiveUpFadeSeconds = 0.3f;
constexpr float kEngineRestartDelay = 0.1f;

void ClearListeners(ButtonHelper* button) {
    if (button != nullptr) {
        button->onClick.RemoveAllListeners();
    }
}

}  // namespace

// The size is taken once, before any opening animates the panel, so later openings do not start
// from a size a bounce left behind.
void InGameReviveMenuUIScript::WakeStep() {
    if (reviveMenuHolder) {
        panelSize_ = reviveMenuHolder->sizeDelta;
    }
}

void InGameReviveMenuUIScript::ShowReviveMenu() {
    if (ISpawnManager* spawner = ISpawnManager::OfMatch()) {
        // Lasts until ResetReviveMenu removes it, so every way out of the offer has to go through
        // that method.
        spawner->ProtectAllEnemies();
    }
    UIManager* root = UIManager::OfMatch();
    if (root != nullptr) {
        root->ShowingAScreen = true;
    }
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        // Set when the offer opens, not when it is accepted, so it stays set even if the player
        // gives up.
        waves->isRevived = true;
    }
    if (root != nullptr) {
        root->TurnOffAllScreens();
    }
    if (NewPlayerCar* car = InRunOffer::UserCar()) {
        car->StopEngineAudio();
    }
    const IMediationAdvertismentsBase* ads = IMediationAdvertismentsBase::Instance();
    // Checked once per opening. With no video ready, its button and the "or" text are hidden
    // together, leaving gems or giving up.
    const bool video = ads != nullptr && ads->IsRewardedAdAvailable();
    InRunOffer::Show(reviveOrText.Get(), video);
    InRunOffer::Show(reviveWithAdButtonRect.Get(), video);
    InitialReviveMenuAnimation();
}

void InGameReviveMenuUIScript::InitialReviveMenuAnimation() {
    InRunOffer::Open(reviveMenuCanvas.Get(), reviveMenuHolder.Get(), ReviveMenuGoldAmount.Get(),
                     ReviveMenuGemAmount.Get());
    ReviveBounceAnimation();
}

void InGameReviveMenuUIScript::ReviveBounceAnimation() {
    // Price and handlers are in place before the panel moves, while the countdown starts only when
    // the bounce ends, so the opening takes no time from the player.
    InitializeReviveMenu();
    InRunOffer::Bounce(reviveMenuHolder.Get(), panelSize_, [this] { ActivateReviveMenuTimer(); });
}

void InGameReviveMenuUIScript::InitializeReviveMenu() {
    if (reviveMenuTimerBar) {
        reviveMenuTimerBar->SetFillAmount(1.0f);
    }
    if (reviveMenuContinueButton) {
        reviveMenuContinueButton->SetIsInterActable(false);
    }
    if (reviveMenuContinueButtonText) {
        reviveMenuContinueButtonText->color.a = 0.0f;
    }
    // The price is settled here and kept, so ReviveWithGems charges exactly what the button shows.
    // A price of 0 is shown as a word instead of a number.
    price_ = DecideReviveGemPrice();
    InRunOffer::ShowPrice(reviveWithGemsPrice.Get(), price_,
                          price_ == 0 ? InCurrentLanguage("Free", "مجاناً") : std::to_string(price_),
                          ReviveMenuUnableToPurchaseColor);
    if (reviveWithGemsButton) {
        // Handlers are added without clearing old ones. ResetReviveMenu must have run since the
        // last opening, or one tap would run its handler twice.
        reviveWithGemsButton->onClick.AddListener(this, &InGameReviveMenuUIScript::ReviveWithGems);
    }
    if (reviveWithAdButton) {
        reviveWithAdButton->onClick.AddListener(this, &InGameReviveMenuUIScript::ShowReviveAd);
    }
    if (reviveMenuContinueButton) {
        reviveMenuContinueButton->onClick.AddListener(this, &InGameReviveMenuUIScript::GiveUp);
    }
}

// Records that are absent, or an active tutorial stage of 0 or less, give the tutorial price.
// Otherwise the current wave is compared with the best for this stage: with a best of 12, wave 13
// costs kPastBestPrice and wave 12 still costs kPrice. An absent wave manager counts as wave 0 and
// an absent stage as a best of 0.
int InGameReviveMenuUIScript::DecideReviveGemPrice() const {
    const IStageRecords* records = IStageRecords::Instance();
    if (records == nullptr || records->ActiveTutorialStage() <= 0) {
        return kTutorialPrice;
    }
    const IWaveManager* waves = IWaveManager::OfMatch();
    const IGameManager* match = IGameManager::Instance();
    const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr;
    const int wave = waves != nullptr ? waves->actualCurrentWaveNumber : 0;
    const int best = stage != nullptr ? records->HighestWave(stage->ID) : 0;
    return wave > best ? kPastBestPrice : kPrice;
}

void InGameReviveMenuUIScript::ActivateReviveMenuTimer() {
    if (reviveMenuRoutine.Running()) {
        engine::Log::Info("revive routine is called when it is already running");
        return;
    }
    reviveMenuRoutine = StartSequence(ReviveMenuRoutine());
}

// Two clocks run side by side: the bar's tween, whose completion ends the offer, and this
// sequence, which only unlocks the give-up button. The player loses the offer kBarDelay plus
// kBarSeconds after the start; with no bar set, the offer waits for a tap.
engine::Sequence InGameReviveMenuUIScript::ReviveMenuRoutine() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayLoopedUISFX(AudioType::MusicalTimerCountdown, kCountdownSoundDelay);
    }
    if (reviveMenuTimerBar) {
        reviveMenuTimerBar->SetFillAmount(1.0f);
        engine::WidgetTweens::Fill(*reviveMenuTimerBar, 0.0f, kBarSeconds)
            .SetDelay(kBarDelay)
            .OnComplete([this] {
                InRunOffer::StopLoopedSound();
                ResetReviveMenu();
                KillPlayer();
            });
    }
    co_await engine::WaitSeconds(kGiveUpLockSeconds);
    if (reviveMenuContinueButton) {
        reviveMenuContinueButton->SetIsInterActable(true);
    }
    if (reviveMenuContinueButtonText) {
        // Fades in real time, so the text appears at the same pace whatever the game's time scale.
        engine::WidgetTweens::Fade(*reviveMenuContinueButtonText, 1.0f, kGiveUpFadeSeconds).SetRealTime();
    }
    // From here the handle reads as not running although the bar may still be emptying. That is
    // why the code that stops the countdown kills the bar's tween separately.
    reviveMenuRoutine.Reset();
}

void InGameReviveMenuUIScript::ReviveWithGems() {
    IStageRecords* records = IStageRecords::Instance();
    // A refused purchase leaves the menu open and the bar still counting, so the player can choose
    // another way before it empties.
    if (records == nullptr || !records->BuyWithGems(price_)) {
        InRunOffer::RefuseGems(reviveWithGemsButtonRect.Get());
        return;
    }
    // Copied before the reset and the revive, so the recorded amount is the one charged whatever
    // those calls do to price_.
    const int price = price_;
    ResetReviveMenu();
    RevivePlayer();
    InRunOffer::PlaySound(AudioType::UIButton2);
    records->StageAddRevive(IStageRecords::ReviveType::Gems, price);
}

void InGameReviveMenuUIScript::ShowReviveAd() {
    // The countdown stops before the video starts; otherwise the bar could empty during playback
    // and kill the car while the player is earning the revive. The menu itself stays open until
    // AfterVideo.
    if (reviveMenuRoutine.Running()) {
        StopSequence(reviveMenuRoutine);
        reviveMenuRoutine.Reset();
    }
    if (reviveMenuTimerBar) {
        engine::Tweens::Kill(*reviveMenuTimerBar);
    }
    IMediationAdvertismentsBase* ads = IMediationAdvertismentsBase::Instance();
    if (ads == nullptr) {
        // Without an ad service the request counts as an unwatched video, so it ends in the car's
        // death.
        AfterVideo(false);
        return;
    }
    // The callback holds a Ref instead of a bare pointer because the screen may be gone when the
    // video ends; the result is then dropped.
    ads->ShowRewardBasedVideo(
        [ref = engine::Ref<InGameReviveMenuUIScript>(this)](bool watched) {
            if (InGameReviveMenuUIScript* screen = ref.Get()) {
                screen->AfterVideo(watched);
            }
        },
        0);
}

void InGameReviveMenuUIScript::AfterVideo(bool watched) {
    ResetReviveMenu();
    // An unwatched video does not bring the offer back: it ends just as giving up does. A watched
    // one is recorded with a price of 0.
    if (!watched) {
        KillPlayer();
        return;
    }
    RevivePlayer();
    if (IStageRecords* records = IStageRecords::Instance()) {
        records->StageAddRevive(IStageRecords::ReviveType::WatchAd, 0);
    }
}

void InGameReviveMenuUIScript::GiveUp() {
    ResetReviveMenu();
    KillPlayer();
}

void InGameReviveMenuUIScript::RevivePlayer() {
    NewPlayerCar* car = InRunOffer::UserCar();
    if (car != nullptr) {
        // ResetReviveMenu clears this too, but RevivePlayer is also registered as an operation of
        // its own and may run without it.
        car->CheckingDeath = false;
        car->Revive();
    }
    // Normal speed is set outright, whatever scale was in force during the offer.
    engine::Time::SetTimeScale(1.0f);
    if (UIManager* root = UIManager::OfMatch()) {
        root->ControlGameCanvas(true);
    }
    if (car != nullptr) {
        car->PlayEngineAudio(kEngineRestartDelay);
    }
}

// The common way out, which can run at any point of the offer: before the timer starts, during the
// lock, or after the sequence has finished and only the bar is left.
void InGameReviveMenuUIScript::ResetReviveMenu() {
    if (reviveMenuRoutine.Running()) {
        StopSequence(reviveMenuRoutine);
    }
    reviveMenuRoutine.Reset();
    if (UIManager* root = UIManager::OfMatch()) {
        root->ShowingAScreen = false;
    }
    if (reviveMenuTimerBar) {
        engine::Tweens::Kill(*reviveMenuTimerBar);
    }
    if (reviveMenuContinueButtonText) {
        // A fade still under way would otherwise go on raising the alpha that the next opening
        // sets to 0.
        engine::Tweens::Kill(*reviveMenuContinueButtonText);
    }
    InRunOffer::StopLoopedSound();
    ClearListeners(reviveWithGemsButton.Get());
    ClearListeners(reviveWithAdButton.Get());
    ClearListeners(reviveMenuContinueButton.Get());
    InRunOffer::Close(reviveMenuCanvas.Get(), reviveMenuHolder.Get());
    if (ISpawnManager* spawner = ISpawnManager::OfMatch()) {
        spawner->RemoveProtectionFromEnemies();
    }
    if (NewPlayerCar* car = InRunOffer::UserCar()) {
        car->CheckingDeath = false;
        // Must come before RevivePlayer's PlayEngineAudio; the other way round, the revived car
        // would be left without engine sound.
        car->StopEngineAudio();
    }
}

void InGameReviveMenuUIScript::KillPlayer() {
    if (NewPlayerCar* car = InRunOffer::UserCar()) {
        car->Die();
    }
}

// The three operations can be reached by name, so renaming a string here breaks whatever calls it
// that way, even though the code still builds.
void InGameReviveMenuUIScript::Describe(engine::TypeBuilder<InGameReviveMenuUIScript>& type) {
    using Self = InGameReviveMenuUIScript;
    type.Field("reviveMenuCanvas", &Self::reviveMenuCanvas, engine::Required)
        .Field("reviveMenuHolder", &Self::reviveMenuHolder, engine::Required)
        .Field("reviveWithGemsButtonRect", &Self::reviveWithGemsButtonRect)
        .Field("reviveWithGemsButton", &Self::reviveWithGemsButton, engine::Required)
        .Field("reviveWithGemsPrice", &Self::reviveWithGemsPrice)
        .Field("reviveOrText", &Self::reviveOrText)
        .Field("reviveWithAdButtonRect", &Self::reviveWithAdButtonRect)
        .Field("reviveWithAdButton", &Self::reviveWithAdButton)
        .Field("reviveMenuContinueButton", &Self::reviveMenuContinueButton, engine::Required)
        .Field("reviveMenuContinueButtonText", &Self::reviveMenuContinueButtonText)
        .Field("ReviveMenuGoldAmount", &Self::ReviveMenuGoldAmount)
        .Field("ReviveMenuGemAmount", &Self::ReviveMenuGemAmount)
        .Field("reviveMenuTimerBar", &Self::reviveMenuTimerBar)
        .Field("ReviveMenuUnableToPurchaseColor", &Self::ReviveMenuUnableToPurchaseColor)
        .Operation("RevivePlayer", &Self::RevivePlayer)
        .Operation("ResetReviveMenu", &Self::ResetReviveMenu)
        .Operation("KillPlayer", &Self::KillPlayer);
}
