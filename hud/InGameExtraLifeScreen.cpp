/*
 * Runs the offer of an extra life. ShowExtraLifeMenu opens the panel if gems or an ad can pay, the
 * bounce leads to a countdown, and the countdown ends in the ad or, without one, in losing the
 * offer; buying or skipping cuts it short. Each way out of the open panel goes through
 * ResetExtraLifeMenu, which stops the countdown and unbinds the buttons. GivingExtraLife falls
 * once the offer is settled; when the gain animation plays, that waits until
 * FullyFinishGivingExtraLife is called as an operation.
 */
#include "hud/InGameExtraLifeScreen.h"

#include <cmath>
#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "hud/InRunOffer.h"
#include "hud/LocalisedText.h"
#include "hud/PVEUIManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/online/IMediationAdvertismentsBase.h"
#include "interfaces/profile/IStageRecords.h"

namespace {

constexpr float kCountdownSoundDelay = 0.1f;

bool InterstitialReady() {
    const IMediationAdvertismentsBase* ads = IMediationAdvertismentsBase::Instance();
    return ads != nullptr && ads->IsRewardedInterstitialAdAvailable();
}

void Write(engine::Text* text, const std::string& words) {
    if (text != nullptr) {
        text->text = words;
    }
}

std::string WithNumber(std::string_view format, int number) {
    std::string text(format);
    // The format has to contain {0}: without it find returns npos and replace throws
    // std::out_of_range. Only the first one is replaced, its three characters giving way to the
    // number.
    text.replace(text.find("{0}"), 3, std::to_string(number));
    return text;
}

}  // namespace

void InGameExtraLifeScreen::WakeStep() {
    if (ExtraLifeMenuHolder) {
        // Each bounce is handed this laid-out size, so it is taken on waking, before the first
        // opening.
        panelSize_ = ExtraLifeMenuHolder->sizeDelta;
    }
}

void InGameExtraLifeScreen::ShowExtraLifeMenu() {
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        // Set ahead of the checks below, so it holds even when no offer can be made.
        waves->isGivenLife = true;
    }
    const IStageRecords* records = IStageRecords::Instance();
    // With a GemCost of 20, a balance of 20 is enough and 19 is not. Too few gems still open the
    // panel when an ad is ready.
    const bool canPay = records != nullptr && records->Gems() >= GemCost;
    if (!canPay && !InterstitialReady()) {
        GivingExtraLife = false;
        return;
    }
    if (UIManager* root = UIManager::OfMatch()) {
        root->ShowingAScreen = true;
    }
    if (NewPlayerCar* car = InRunOffer::UserCar()) {
        car->StopEngineAudio();
    }
    InRunOffer::StopLoopedSound();
    InitialExtraLifeMenuAnimation();
}

void InGameExtraLifeScreen::InitialExtraLifeMenuAnimation() {
    InRunOffer::Open(ExtraLifeMenuCanvas.Get(), ExtraLifeMenuHolder.Get(), ExtraLifeMenuGoldAmount.Get(),
                     ExtraLifeMenuGemAmount.Get());
    if (ExtraLifeTimeText) {
        ExtraLifeTimeText->Owner().SetActive(true);
    }
    // In Arabic the right part reads first, so both languages make one sentence around the icon.
    if (InterstitialReady()) {
        Write(ExtraLifeLeftHeaderText.Get(),
              InCurrentLanguage("Watch an Ad to recieve an", "أو اشتريها بجواهر"));
        Write(ExtraLifeRightHeaderText.Get(),
              InCurrentLanguage("or purchase it with gems", "شاهد اعلان لتحصل على"));
    } else {
        Write(ExtraLifeLeftHeaderText.Get(), InCurrentLanguage("Purchase an", "بجواهر"));
        Write(ExtraLifeRightHeaderText.Get(), InCurrentLanguage("with gems", "اشتري"));
    }
    ExtraLifeBounceAnimation();
}

void InGameExtraLifeScreen::ExtraLifeBounceAnimation() {
    // The price and buttons are set up before the bounce starts, while the countdown is left to
    // the bounce's callback, so the player's time does not begin with the opening itself.
    InitializeExtraLifeMenu();
    InRunOffer::Bounce(ExtraLifeMenuHolder.Get(), panelSize_, [this] { ActivateExtraLifeMenuTimer(); });
}

void InGameExtraLifeScreen::InitializeExtraLifeMenu() {
    InRunOffer::ShowPrice(ExtraLifeWithGemsPrice.Get(), GemCost, std::to_string(GemCost),
                          ExtraLifeMenuUnableToPurchaseColor);
    // ResetExtraLifeMenu takes both listeners off again; otherwise they would pile up with each
    // opening and one press could buy twice.
    if (ExtraLifeWithGemsButton) {
        ExtraLifeWithGemsButton->onClick.AddListener(this, &InGameExtraLifeScreen::BuyWithGems);
    }
    if (ExtraLifeSkipButton) {
        ExtraLifeSkipButton->onClick.AddListener(this, &InGameExtraLifeScreen::Skip);
    }
}

void InGameExtraLifeScreen::ActivateExtraLifeMenuTimer() {
    // One countdown at a time: a second would overwrite the handle, and ResetExtraLifeMenu could
    // then stop only the newer one.
    if (extraLifeMenuRoutine.Running()) {
        engine::Log::Info("extra life routine is called when it is already running");
        return;
    }
    extraLifeMenuRoutine = StartSequence(ExtraLifeMenuRoutine());
}

engine::Sequence InGameExtraLifeScreen::ExtraLifeMenuRoutine() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayLoopedUISFX(AudioType::MusicalTimerCountdown, kCountdownSoundDelay);
    }
    float left = static_cast<float>(ExtraLifeCounter);
    while (left > 0.0f) {
        // Rounded up, so 4.2 seconds left read 5 and the last fraction reads 1; 0 is never shown.
        // A counter of 0 or less skips the loop.
        const int seconds = static_cast<int>(std::ceil(left));
        // The sentence is chosen again every frame, so it follows an ad that becomes ready or
        // lapses during the countdown.
        Write(ExtraLifeTimeText.Get(),
              InterstitialReady()
                  ? InCurrentLanguage(WithNumber("You will watch an AD in...{0}", seconds),
                                      WithNumber("ستشاهد اعلان بعد{0}...", seconds))
                  : InCurrentLanguage(WithNumber("You will lose the extra life in...{0}", seconds),
                                      WithNumber("ستخسر الحياة الاضافية بعد{0}...", seconds)));
        co_await engine::NextFrame();
        left -= engine::Time::DeltaTime();
    }
    // The handle is let go first, because ResetExtraLifeMenu below stops a running countdown and
    // would otherwise stop the very sequence that is calling it.
    extraLifeMenuRoutine.Reset();
    IMediationAdvertismentsBase* ads = IMediationAdvertismentsBase::Instance();
    // Only the ad's state at this moment decides, whatever the text said before; without an ad the
    // offer closes and no life is given.
    if (ads == nullptr || !ads->IsRewardedInterstitialAdAvailable()) {
        ResetExtraLifeMenu();
        FullyFinishGivingExtraLife();
        co_return;
    }
    ads->ShowRewardedInterstitial(
        [ref = engine::Ref<InGameExtraLifeScreen>(this)](bool watched) {
            if (InGameExtraLifeScreen* screen = ref.Get()) {
                screen->AfterInterstitial(watched);
            }
        },
        0);
}

void InGameExtraLifeScreen::AfterInterstitial(bool watched) {
    if (!watched) {
        ResetExtraLifeMenu();
        FullyFinishGivingExtraLife();
        return;
    }
    if (IStageRecords* records = IStageRecords::Instance()) {
        records->StageAddExtraLife(IStageRecords::ExtraLifeType::WatchAd, 0);
    }
    GiveExtraLife();
}

void InGameExtraLifeScreen::BuyWithGems() {
    IStageRecords* records = IStageRecords::Instance();
    // The purchase itself is the test of the balance. A refusal leaves the panel open and the
    // countdown running.
    if (records == nullptr || !records->BuyWithGems(GemCost)) {
        InRunOffer::RefuseGems(ExtraLifeWithGemsButtonRect.Get());
        return;
    }
    InRunOffer::PlaySound(AudioType::UIButton2);
    records->StageAddExtraLife(IStageRecords::ExtraLifeType::Gems, GemCost);
    GiveExtraLife();
}

void InGameExtraLifeScreen::Skip() {
    ResetExtraLifeMenu();
    GivingExtraLife = false;
    InRunOffer::PlaySound(AudioType::UIButton2);
}

void InGameExtraLifeScreen::GiveExtraLife() {
    ResetExtraLifeMenu();
    if (IStageRecords* records = IStageRecords::Instance()) {
        records->SetExtraLives(records->ExtraLives() + 1);
    }
    // The cast gives null when there is no root or it is of another kind; the life then goes to
    // the car without the animation.
    const auto* root = dynamic_cast<const PVEUIManager*>(UIManager::OfMatch());
    const InGameWaveMenuUIScript* display = root != nullptr ? root->WaveMenuScript.Get() : nullptr;
    if (display != nullptr && display->GainedExtraLifeSpriteAnimation) {
        // The count above is already raised, but the car's part and the end of the offer are left
        // to what follows the animation.
        display->GainedExtraLifeSpriteAnimation->SetActive(true);
        return;
    }
    // No animation to end in the life: it is the car's at once.
    if (NewPlayerCar* car = InRunOffer::UserCar()) {
        car->ApplyExtraLife(true);
    }
    FullyFinishGivingExtraLife();
}

void InGameExtraLifeScreen::ResetExtraLifeMenu() {
    // Also reached when the countdown has ended by itself or has not begun, so there may be
    // nothing to stop.
    if (extraLifeMenuRoutine.Running()) {
        StopSequence(extraLifeMenuRoutine);
    }
    extraLifeMenuRoutine.Reset();
    if (UIManager* root = UIManager::OfMatch()) {
        root->ShowingAScreen = false;
    }
    if (ExtraLifeSkipButton) {
        ExtraLifeSkipButton->onClick.RemoveAllListeners();
    }
    if (ExtraLifeWithGemsButton) {
        ExtraLifeWithGemsButton->onClick.RemoveAllListeners();
    }
    InRunOffer::Close(ExtraLifeMenuCanvas.Get(), ExtraLifeMenuHolder.Get());
    InRunOffer::StopLoopedSound();
}

void InGameExtraLifeScreen::FullyFinishGivingExtraLife() {
    GivingExtraLife = false;
}

void InGameExtraLifeScreen::UseExtraLifeAnimation() {
    if (UIManager* root = UIManager::OfMatch()) {
        root->ShowOverLayedText(InCurrentLanguage("Extra life used", "تم استخدام الحياة الاضافية"));
    }
    if (NewPlayerCar* car = InRunOffer::UserCar()) {
        // Lowered before Revive, so the car is no longer marked as checking its death when it
        // comes back.
        car->CheckingDeath = false;
        car->Revive();
    }
}

void InGameExtraLifeScreen::Describe(engine::TypeBuilder<InGameExtraLifeScreen>& type) {
    using Self = InGameExtraLifeScreen;
    type.Field("ExtraLifeMenuCanvas", &Self::ExtraLifeMenuCanvas, engine::Required)
        .Field("ExtraLifeMenuHolder", &Self::ExtraLifeMenuHolder, engine::Required)
        .Field("ExtraLifeWithGemsButtonRect", &Self::ExtraLifeWithGemsButtonRect)
        .Field("ExtraLifeWithGemsButton", &Self::ExtraLifeWithGemsButton, engine::Required)
        .Field("ExtraLifeWithGemsPrice", &Self::ExtraLifeWithGemsPrice)
        .Field("ExtraLifeLeftHeaderText", &Self::ExtraLifeLeftHeaderText)
        .Field("ExtraLifeRightHeaderText", &Self::ExtraLifeRightHeaderText)
        .Field("ExtraLifeTimeText", &Self::ExtraLifeTimeText)
        .Field("ExtraLifeMenuGoldAmount", &Self::ExtraLifeMenuGoldAmount)
        .Field("ExtraLifeMenuGemAmount", &Self::ExtraLifeMenuGemAmount)
        .Field("ExtraLifeMenuUnableToPurchaseColor", &Self::ExtraLifeMenuUnableToPurchaseColor)
        .Field("ExtraLifeSkipButton", &Self::ExtraLifeSkipButton, engine::Required)
        .Field("ExtraLifeCounter", &Self::ExtraLifeCounter)
        .Field("GemCost", &Self::GemCost)
        .Operation("FullyFinishGivingExtraLife", &Self::FullyFinishGivingExtraLife)
        .Operation("UseExtraLifeAnimation", &Self::UseExtraLifeAnimation);
}
