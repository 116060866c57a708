#pragma once
// One offer of the between-rounds store: an item (a stack of a resource, or one piece) or a power-up,
// priced in gold or gems less a discount. Its buy button pays from the local profile, records the
// purchase in the running stage's record, grants it, and plays the offer's bought animation, whose
// events show the purchase line and close the store. One purchase a visit: once the store's Bought is
// set, a press does nothing at all.
//
// During the tutorial's first stage (the profile's ActiveTutorialStage 0 or below) everything is
// free. A price is worked out once, as the offer is set up; it shows red when the purse was short then.

#include <functional>
#include <string>
#include <variant>

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/LocalisedText.h"
#include "interfaces/profile/IStoreItem.h"

class InGameGarageUIScript;

class StoreItem : public IStoreItem {
public:
    static void Describe(engine::TypeBuilder<StoreItem>& type);

    engine::Ref<LocalisedText> itemAmountText;
    engine::Ref<engine::Text> itemPriceText;
    engine::Ref<engine::Image> ItemIcon;
    engine::Ref<engine::Image> goldCurrencySprite;
    engine::Ref<engine::Image> gemCurrencySprite;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::RectTransform> buyButtonTransform;  // shaken on a refusal
    engine::Ref<engine::Image> sparkleEffect;               // tinted by rarity
    engine::Ref<engine::SceneObject> SaleSprite;
    engine::Ref<engine::Text> saleAmount;
    engine::Ref<engine::Animator> ItemAnimator;  // bools "Initialized" and "Bought"
    InGameGarageCategory StoreButtonCategory = InGameGarageCategory::None;
    bool Sale = false;
    std::string PurchaseName;

    void Initialize(const Item& item, int itemAmount, bool softCurrencyCheck, int discountAmount) override;
    void Initialize(PowerUpBehaviour& powerup, bool softCurrencyCheck, int discountAmount) override;
    // Shows the gold or the gem picture; gives the argument back.
    bool SoftCurrencyCheck(bool softCurrencyCheck);
    // amount x (base - base x discount / 100), shown; free during the tutorial's first stage.
    int CalcualtePrice(int basePrice, int discountAmount, bool softCheck, int availableCurrency,
                       int purchaseAmount);
    void BuyItem(const Item& item, int itemAmount);
    void BuyPowerUp(PowerUpBehaviour& powerup);
    void ActivateBuyAnimation();
    void LogStoreItemEvent(InGameGarageCategory category);
    void RefusePurchase();
    void UpdateGold();
    void UpdateGems();
    void ResetStoreItem() override;
    void ActivateAnimation() override;

    // The offer's animation events.
    void ActivateOtherAnimations();
    void PlayAudio();
    void ShowPurchaseText();
    void LeaveGarageStore();

    // What the set-up offers, at what price; the buy handlers read it.
    struct BuyRecord {
        std::variant<std::monostate, const Item*, PowerUpBehaviour*> offer;
        int amount = 1;
        int discount = 0;
        int price = 0;
        bool gold = true;
    };
    const BuyRecord& Record() const { return record_; }

    // The names the bought animation must call.
    static constexpr const char* kPurchaseTextEvent = "ShowPurchaseText";
    static constexpr const char* kLeaveStoreEvent = "LeaveGarageStore";

private:
    void StartRecord(int discountAmount);
    void BuyWithGold();
    void BuyWithGems();
    void Buy(bool gold);
    static InGameGarageCategory CategoryOf(const StoreItem& item) { return item.StoreButtonCategory; }
    static InGameGarageUIScript* Store();

    BuyRecord record_;
};
