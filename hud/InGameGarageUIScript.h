#pragma once
// The store between two rounds of a wave run: a garage door closes over the arena, the panel bounces
// in and four offers appear 0.2 s apart (game time): a stack of a resource for gold, a random power-up
// for gems, the heal power-up for gold and a random item for gems. One purchase a visit; the store
// closes through its leave button or at the end of the bought offer's animation, and the wave mode
// goes on once `buying` is clear.
//
// The offers' rolls come from the loot generator on the stage's store tables; the resource's amount
// from the engine's shared source. The heal offer is the match's first power-up of id 15, retired or
// not; the random power-up offer hides when the match has none left to draw.

#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "interfaces/hud/IInRunScreens.h"
#include "interfaces/profile/IStoreItem.h"

class InGameGarageUIScript : public IInGameGarageUIScript {
public:
    static void Describe(engine::TypeBuilder<InGameGarageUIScript>& type);

    static constexpr int kHealPowerUpID = 15;

    engine::Ref<engine::RectTransform> garageStoreCanvas;
    engine::Ref<engine::RectTransform> garageStoreMenu;      // the panel that bounces in
    engine::Ref<engine::RectTransform> garageStoreVignette;  // the door that slides down
    engine::Ref<engine::Button> garageStoreLeaveButton;
    engine::Ref<IStoreItem> resourceItem;
    engine::Ref<IStoreItem> randomPowerUpItem;
    engine::Ref<IStoreItem> healPowerUpItem;
    engine::Ref<IStoreItem> discountedItem;
    engine::Ref<engine::Text> GarageGoldAmount;
    engine::Ref<engine::Text> GarageGemAmount;
    bool Bought = false;  // this visit's purchase is made
    engine::Event<> OnGaragePurchase;
    engine::SequenceHandle garageInitialAnimationRoutine;
    engine::SequenceHandle showGarageRoutine;

    void CallGarageStore() override;
    engine::Sequence GarageStoreInitialAnimation();
    void GarageMenuBounceAnimation();
    // The leave button closes the store, and sends the visit's analytics without a purchase.
    void InitializeGarageStore();
    void ShowGarageStore();
    engine::Sequence ShowGarageStoreRoutine();
    void LeaveGarageStore();
    void LogEventNoPurchase();
    // The profile's gold and gems on the panel.
    void UpdateWallet();

private:
    void LeaveWithoutPurchase();
    static void Reveal(IStoreItem& offer);
};
