#pragma once
// The wave mode's revive offer, opened when the car would die and the rules draw the offer: revive at
// once for gems or by watching a rewarded video, or give up. A 10 s bar, after 0.75 s, runs out into
// the death on game time; the give-up button wakes 1 s into it. While it is up the enemies cannot be
// hurt. The tutorial's revive screen derives from this one.

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/ButtonHelper.h"
#include "interfaces/hud/IInRunScreens.h"

class InGameReviveMenuUIScript : public IInGameReviveMenuUIScript {
public:
    static void Describe(engine::TypeBuilder<InGameReviveMenuUIScript>& type);

    static constexpr int kTutorialPrice = 0;
    static constexpr int kPastBestPrice = 50;
    static constexpr int kPrice = 25;
    static constexpr float kBarDelay = 0.75f;
    static constexpr float kBarSeconds = 10.0f;
    static constexpr float kGiveUpLockSeconds = 1.0f;

    engine::Ref<engine::RectTransform> reviveMenuCanvas;
    engine::Ref<engine::RectTransform> reviveMenuHolder;  // the moving panel
    engine::Ref<engine::RectTransform> reviveWithGemsButtonRect;
    engine::Ref<ButtonHelper> reviveWithGemsButton;
    engine::Ref<engine::Text> reviveWithGemsPrice;
    engine::Ref<engine::RectTransform> reviveOrText;  // the "or" between the two offers
    engine::Ref<engine::RectTransform> reviveWithAdButtonRect;
    engine::Ref<ButtonHelper> reviveWithAdButton;
    engine::Ref<ButtonHelper> reviveMenuContinueButton;  // give up
    engine::Ref<engine::Text> reviveMenuContinueButtonText;
    engine::Ref<engine::Text> ReviveMenuGoldAmount;
    engine::Ref<engine::Text> ReviveMenuGemAmount;
    engine::Ref<engine::Image> reviveMenuTimerBar;  // fill 1 to 0
    engine::SequenceHandle reviveMenuRoutine;       // the countdown's opening second, or none
    engine::Color ReviveMenuUnableToPurchaseColor = engine::colors::White;

    void ShowReviveMenu() override;
    virtual void ReviveBounceAnimation();
    virtual void InitializeReviveMenu();

    void InitialReviveMenuAnimation();
    void ActivateReviveMenuTimer();
    engine::Sequence ReviveMenuRoutine();
    // Free while the tutorial's first stage runs; dearer for a run past the stage's best wave.
    int DecideReviveGemPrice() const;
    void ShowReviveAd();
    void RevivePlayer();
    void ResetReviveMenu();
    void KillPlayer();

    void WakeStep() override;

private:
    void ReviveWithGems();
    void GiveUp();
    void AfterVideo(bool watched);

    engine::Vec2 panelSize_{0.0f};  // the panel's own size, which the opening ends at
    int price_ = 0;                 // of the offer on screen
};
