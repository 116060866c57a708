#pragma once
// The wave mode's extra-life offer between rounds, made once a run while the car holds no extra life
// and only when the player could pay or a rewarded interstitial could play: buy the life for gems, or
// skip. Left alone for ExtraLifeCounter seconds of game time, the interstitial plays (the life is the
// reward for watching it) or, with none ready, the offer lapses. A bought life shows the HUD's
// gained-life animation, whose end puts the life on the car and releases the waiting round.

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/ButtonHelper.h"
#include "interfaces/hud/IInRunScreens.h"

class InGameExtraLifeScreen : public IInGameExtraLifeScreen {
public:
    static void Describe(engine::TypeBuilder<InGameExtraLifeScreen>& type);

    engine::Ref<engine::RectTransform> ExtraLifeMenuCanvas;
    engine::Ref<engine::RectTransform> ExtraLifeMenuHolder;  // the moving panel
    engine::Ref<engine::RectTransform> ExtraLifeWithGemsButtonRect;
    engine::Ref<ButtonHelper> ExtraLifeWithGemsButton;
    engine::Ref<engine::Text> ExtraLifeWithGemsPrice;
    // The header, in two parts around the extra-life icon.
    engine::Ref<engine::Text> ExtraLifeLeftHeaderText;
    engine::Ref<engine::Text> ExtraLifeRightHeaderText;
    engine::Ref<engine::Text> ExtraLifeTimeText;  // the countdown line
    engine::Ref<engine::Text> ExtraLifeMenuGoldAmount;
    engine::Ref<engine::Text> ExtraLifeMenuGemAmount;
    engine::Color ExtraLifeMenuUnableToPurchaseColor = engine::colors::White;
    engine::Ref<ButtonHelper> ExtraLifeSkipButton;
    engine::SequenceHandle extraLifeMenuRoutine;  // the countdown, or none
    int ExtraLifeCounter = 5;                     // seconds of the countdown
    int GemCost = 100;

    void ShowExtraLifeMenu() override;
    virtual void ExtraLifeBounceAnimation();
    virtual void InitializeExtraLifeMenu();

    void InitialExtraLifeMenuAnimation();
    void ActivateExtraLifeMenuTimer();
    engine::Sequence ExtraLifeMenuRoutine();
    void GiveExtraLife();
    void ResetExtraLifeMenu();
    // Releases the waiting round.
    void FullyFinishGivingExtraLife();
    void UseExtraLifeAnimation() override;

    void WakeStep() override;

private:
    void BuyWithGems();
    void Skip();
    void AfterInterstitial(bool watched);

    engine::Vec2 panelSize_{0.0f};  // the panel's own size, which the opening ends at
};
