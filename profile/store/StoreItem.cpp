/*
 * Shows one offer of the in-game garage store, an item or a power-up, and carries out its
 * purchase. An Initialize overload fills record_ with the offer, currency, discount and price and
 * connects the button to the matching buy method. A click runs Buy, which charges the player,
 * stages the transaction, hands over the goods and starts the animation, whose events then show
 * the text and leave the store. ResetStoreItem has to come between two offers, because Initialize
 * adds a listener without removing the earlier one.
 */
#include "profile/store/StoreItem.h"

#include <algorithm>
#include <cmath>

#include "combat/armor/ArmorScriptable.h"
#include "combat/scene/AudioManager.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "hud/InGameGarageUIScript.h"
#include "hud/PVEUIManager.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/PowerUpBehaviour.h"
#include "interfaces/profile/IStageRecords.h"
#include "modes/Drops.h"
#include "modes/powerups/PowerUpManager.h"
#include "profile/Equations.h"
#include "profile/GameStatics.h"
#include "profile/records/PlayerPreferences.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace {

// Settings for the shake of the buy button in RefusePurchase; the strength applies to both x and
// y.
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeStrength = 25.0f;
constexpr int kShakeVibrato = 30;
constexpr float kShakeRandomness = 80.0f;

const VXH::ProfileStats* LocalStats() {
    const VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer();
    return player != nullptr ? &player->ProfileStats : nullptr;
}

// A missing local profile counts as the first stage, which makes CalcualtePrice show offers as
// free.
bool FirstTutorialStage() {
    const VXH::ProfileStats* stats = LocalStats();
    return stats == nullptr || stats->ActiveTutorialStage <= 0;
}

bool Arabic() {
    return IGameStatics::CurrentLanguage() == Language::Arabic;
}

int LocalGold() {
    const VXH::ProfileStats* stats = LocalStats();
    return stats != nullptr ? stats->Gold : 0;
}

int LocalGems() {
    const VXH::ProfileStats* stats = LocalStats();
    return stats != nullptr ? stats->Gems : 0;
}

const PowerUp& DataOf(const PowerUpBehaviour& powerup) {
    return *powerup.PowerupData;
}

// A resource has one flat price from the game's globals, or the default of GlobalVariables when no
// game data is loaded. Other items are priced from their own BaseResourceCost.
int GoldBase(const Item& item) {
    if (item.Type == ItemType::Resource) {
        const GameStatics* statics = GameStatics::Instance();
        return statics != nullptr && statics->GameData ? statics->GameData->Globals.ResourceGoldCost
                                                       : GlobalVariables{}.ResourceGoldCost;
    }
    return Equations::GoldCost(static_cast<float>(item.BaseResourceCost), 1.0f);
}

// Takes a tenth of the gold cost times the item's own increment, rounded up: 95 gold with an
// increment of 1.5 gives 14.25 and so 15 gems. The class and the item's Type must both match; any
// other item logs an error and keeps the undivided gold figure.
int GemBase(const Item& item, const StoreItem& offer) {
    const int gold = Equations::GoldCost(item.priceValue, 1.0f);
    if (const auto* armor = dynamic_cast<const ArmorScriptable*>(&item);
        armor != nullptr && item.Type == ItemType::Armor) {
        return static_cast<int>(std::ceil(static_cast<float>(gold) / 10.0f * armor->UpgradeIncrementBase));
    }
    if (const auto* weapon = dynamic_cast<const WeaponScriptable*>(&item);
        weapon != nullptr && item.Type == ItemType::Damage) {
        return static_cast<int>(std::ceil(static_cast<float>(gold) / 10.0f * weapon->IncrementBase));
    }
    engine::Log::Error("A gem price is meant only for armor and weapons, not " + item.ID, &offer);
    return gold;
}

}  // namespace

// Null when the match's UI is not a PVEUIManager, so callers check the result before using it.
InGameGarageUIScript* StoreItem::Store() {
    auto* root = dynamic_cast<PVEUIManager*>(IUIManager::OfMatch());
    return root != nullptr ? root->GarageScript.Get() : nullptr;
}

// Starts from an empty record, so nothing of an earlier offer carries over. The discount is held
// between 0 and 100, which keeps the price from going negative: 150 becomes 100.
void StoreItem::StartRecord(int discountAmount) {
    record_ = BuyRecord{};
    Sale = discountAmount != 0;
    record_.discount = std::clamp(discountAmount, 0, 100);
    saleAmount->text = "% " + std::to_string(record_.discount);
}

void StoreItem::Initialize(const Item& item, int itemAmount, bool softCurrencyCheck, int discountAmount) {
    StartRecord(discountAmount);
    // The record keeps a pointer, so the item must live until ResetStoreItem or the next
    // Initialize.
    record_.offer = &item;
    record_.amount = itemAmount;
    ItemIcon->sprite = item.UIDisplay;
    itemAmountText->SetTexts(item.itemName + " \n x" + std::to_string(itemAmount),
                             item.itemNameArb + " \n " + std::to_string(itemAmount) + "x");
    itemAmountText->UpdateLanguage();
    // True means gold, false means gems. It is settled before the price, because the base price,
    // the balance it is compared with and the button's listener all depend on it.
    record_.gold = SoftCurrencyCheck(softCurrencyCheck);
    const int base = record_.gold ? GoldBase(item) : GemBase(item, *this);
    record_.price =
        CalcualtePrice(base, record_.discount, false, record_.gold ? LocalGold() : LocalGems(), itemAmount);
    buyButton->onClick.AddListener(this, record_.gold ? &StoreItem::BuyWithGold : &StoreItem::BuyWithGems);
    const GameStatics* statics = GameStatics::Instance();
    // The sparkle is only switched on here, and ResetStoreItem switches it off again. A plain item
    // shown after a rare one depends on that reset.
    if (item.Quality >= Rarity::Uncommon && statics != nullptr && statics->DropsScriptable &&
        statics->DropsScriptable->RarityColors) {
        sparkleEffect->color = statics->DropsScriptable->RarityColors->GetColor(item.Quality);
        sparkleEffect->Owner().SetActive(true);
    }
}

// The same steps for a power-up, with fixed prices from its data and a quantity of one. The name
// list may hold fewer than two languages, and a missing entry shows as empty text.
void StoreItem::Initialize(PowerUpBehaviour& powerup, bool softCurrencyCheck, int discountAmount) {
    StartRecord(discountAmount);
    record_.offer = &powerup;
    const PowerUp& data = DataOf(powerup);
    ItemIcon->sprite = data.powerUpSprite;
    itemAmountText->SetTexts(data.powerupName.size() > 0 ? data.powerupName[0] : "",
                             data.powerupName.size() > 1 ? data.powerupName[1] : "");
    itemAmountText->UpdateLanguage();
    record_.gold = SoftCurrencyCheck(softCurrencyCheck);
    record_.price = CalcualtePrice(record_.gold ? data.GoldPrice : data.GemPrice, record_.discount, false,
                                   record_.gold ? LocalGold() : LocalGems(), 1);
    buyButton->onClick.AddListener(this, record_.gold ? &StoreItem::BuyWithGold : &StoreItem::BuyWithGems);
}

bool StoreItem::SoftCurrencyCheck(bool softCurrencyCheck) {
    goldCurrencySprite->Owner().SetActive(softCurrencyCheck);
    gemCurrencySprite->Owner().SetActive(!softCurrencyCheck);
    return softCurrencyCheck;
}

int StoreItem::CalcualtePrice(int basePrice, int discountAmount, bool /*softCheck*/, int availableCurrency,
                              int purchaseAmount) {
    if (FirstTutorialStage()) {
        itemPriceText->text = Arabic() ? "مجاناً" : "Free";
        itemPriceText->color = engine::colors::White;
        return 0;
    }
    // The discount is cut to whole units for a single piece and then multiplied: a base of 99 at
    // 25 percent loses 24, leaving 75, so three cost 225.
    const int price = purchaseAmount * (basePrice - basePrice * discountAmount / 100);
    itemPriceText->text = std::to_string(price);
    // Red is only a hint. The button still works, and Buy makes the actual decision.
    itemPriceText->color = price > availableCurrency ? engine::colors::Red : engine::colors::White;
    return price;
}

void StoreItem::BuyWithGold() {
    Buy(true);
}

void StoreItem::BuyWithGems() {
    Buy(false);
}

void StoreItem::Buy(bool gold) {
    InGameGarageUIScript* store = Store();
    // Bought belongs to the store, not to this button, so once one offer is taken, clicks on the
    // others are ignored while it is set.
    if (store == nullptr || store->Bought) {
        return;
    }
    // The charge comes first, and a refusal ends the purchase before anything is staged or handed
    // over.
    if (!(gold ? VXH::PlayerPreferences::BuyWithGold(record_.price)
               : VXH::PlayerPreferences::BuyWithGems(record_.price))) {
        RefusePurchase();
        engine::Log::Error(gold ? "You dont have enough gold" : "You dont have enough gems", this);
        return;
    }
    // The balance label is read from the profile again, so this has to follow the charge.
    gold ? UpdateGold() : UpdateGems();
    const Item* const* item = std::get_if<const Item*>(&record_.offer);
    PowerUpBehaviour* const* powerup = std::get_if<PowerUpBehaviour*>(&record_.offer);
    // Power-ups have no item ID, so one is made from their number: 7 gives "Powerup_7".
    const std::string id =
        item != nullptr ? (*item)->ID : "Powerup_" + std::to_string(DataOf(**powerup).powerUpID);
    // The price staged is the total for the whole amount, with the clamped discount beside it, as
    // the player saw it.
    VXH::TransactionManager::Instance().StageBuyInGameStoreItem(VXH::FinishStageTransaction::BoughtItem(
        id, item != nullptr ? record_.amount : 1, record_.price,
        gold ? VXH::FinishStageTransaction::BoughtItem::Currency::Gold
             : VXH::FinishStageTransaction::BoughtItem::Currency::Gems,
        record_.discount));
    if (item != nullptr) {
        if (gold) {
            if (AudioManager* audio = AudioManager::Instance()) {
                audio->PlaySfx(AudioType::UIButton2);
            }
        }
        BuyItem(**item, record_.amount);
    } else if (powerup != nullptr) {
        BuyPowerUp(**powerup);
    }
}

// Adds the goods to the inventory and, where the match keeps drop statistics, counts them as
// picked up there too.
void StoreItem::BuyItem(const Item& item, int itemAmount) {
    GameStatics::AddToInventory(item, itemAmount);
    const IGameManager* match = IGameManager::Instance();
    if (IDropStats* drops = match != nullptr ? match->StageDrops() : nullptr) {
        drops->AddPickedItem(item, itemAmount);
    }
    // Taken in the current language now, because ShowPurchaseText needs it later, when an
    // animation event calls it. Index 0 is the default text and 1 the Arabic one.
    PurchaseName = itemAmountText->texts[Arabic() ? 1 : 0];
    ActivateBuyAnimation();
    LogStoreItemEvent(StoreButtonCategory);
}

// A power-up goes straight to the player's car and does not enter the inventory.
void StoreItem::BuyPowerUp(PowerUpBehaviour& powerup) {
    PowerUpManager::ChooseForUserCar(powerup);
    PurchaseName = itemAmountText->texts[Arabic() ? 1 : 0];
    ActivateBuyAnimation();
    LogStoreItemEvent(StoreButtonCategory);
}

// Closes the store to further input: Bought blocks other purchases, and the leave button is
// disabled so that the animation's own event does the leaving.
void StoreItem::ActivateBuyAnimation() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::BuySound);
    }
    if (InGameGarageUIScript* store = Store()) {
        store->Bought = true;
        store->garageStoreLeaveButton->SetInteractable(false);
    }
    buyButton->SetInteractable(false);
    ItemAnimator->SetBool("Bought", true);
}

void StoreItem::LogStoreItemEvent(InGameGarageCategory category) {
    IStageRecords* records = IStageRecords::Instance();
    // Purchases made during the tutorial are left out of the analytics.
    if (records == nullptr || !records->TutorialComplete()) {
        return;
    }
    records->LogEvent("BuyIngameStore", {{"PurchaseCategory", std::string(engine::EnumName(category))}},
                      IStageRecords::Backend | IStageRecords::Social);
}

void StoreItem::RefusePurchase() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::RefusePurchase);
    }
    // A second shake begun during the first would take the displaced position as its origin and
    // could leave the button out of place.
    if (engine::Tweens::IsTweening(*buyButtonTransform)) {
        return;
    }
    engine::RectTransform* rect = buyButtonTransform.Get();
    engine::Tweens::Shake(
        [rect] {
            return engine::Vec3{rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
        },
        [rect](engine::Vec3 value) {
            rect->anchoredPosition = {value.x, value.y};
        },
        kShakeSeconds, engine::Vec3{kShakeStrength, kShakeStrength, 0.0f}, kShakeVibrato, kShakeRandomness,
        true)
        .SetTarget(*buyButtonTransform);
}

void StoreItem::UpdateGold() {
    if (InGameGarageUIScript* store = Store()) {
        store->GarageGoldAmount->text = std::to_string(LocalGold());
    }
}

void StoreItem::UpdateGems() {
    if (InGameGarageUIScript* store = Store()) {
        store->GarageGemAmount->text = std::to_string(LocalGems());
    }
}

// Returns the button to an empty, hidden state for the next offer. Removing the listeners matters
// most: if a gold offer were followed by a gem offer without it, one click would run both buy
// methods. PurchaseName is not cleared.
void StoreItem::ResetStoreItem() {
    Sale = false;
    SaleSprite->SetActive(false);
    sparkleEffect->Owner().SetActive(false);
    sparkleEffect->color = engine::colors::White;
    Owner().SetActive(false);
    buyButton->onClick.RemoveAllListeners();
    buyButton->SetInteractable(false);
    ItemIcon->Owner().SetLocalScale(engine::Vec3{1.0f});
    if (auto* icon = ItemIcon->Owner().GetComponent<engine::RectTransform>()) {
        icon->anchoredPosition = {0.0f, 0.0f};
    }
    ItemAnimator->SetBool("Initialized", false);
    record_ = BuyRecord{};
}

void StoreItem::ActivateAnimation() {
    ItemAnimator->SetBool("Initialized", true);
}

// Makes the button clickable, which ResetStoreItem had turned off, and shows the sale badge where
// StartRecord found a discount.
void StoreItem::ActivateOtherAnimations() {
    SaleSprite->SetActive(Sale);
    buyButton->SetInteractable(true);
}

void StoreItem::PlayAudio() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::MenuSlide);
    }
}

// Clears the animator's flag before showing the text, so the purchase animation is not triggered
// again.
void StoreItem::ShowPurchaseText() {
    ItemAnimator->SetBool("Bought", false);
    if (UIManager* ui = UIManager::OfMatch()) {
        ui->ShowOverLayedText((Arabic() ? "لقد قمت بشراء: " : "You Purchased: ") + PurchaseName);
    }
}

// The animator's flag is cleared even when there is no store to leave.
void StoreItem::LeaveGarageStore() {
    if (InGameGarageUIScript* store = Store()) {
        store->LeaveGarageStore();
    }
    ItemAnimator->SetBool("Bought", false);
}

// The names given here are what stored content and animation events refer to, so renaming one
// breaks that link even though the code still compiles. The required fields are used elsewhere
// without null checks, so they must stay required.
void StoreItem::Describe(engine::TypeBuilder<StoreItem>& type) {
    type.Base<IStoreItem>()
        .Field("itemAmountText", &StoreItem::itemAmountText, engine::Required)
        .Field("itemPriceText", &StoreItem::itemPriceText, engine::Required)
        .Field("ItemIcon", &StoreItem::ItemIcon, engine::Required)
        .Field("goldCurrencySprite", &StoreItem::goldCurrencySprite, engine::Required)
        .Field("gemCurrencySprite", &StoreItem::gemCurrencySprite, engine::Required)
        .Field("buyButton", &StoreItem::buyButton, engine::Required)
        .Field("buyButtonTransform", &StoreItem::buyButtonTransform, engine::Required)
        .Field("sparkleEffect", &StoreItem::sparkleEffect, engine::Required)
        .Field("SaleSprite", &StoreItem::SaleSprite, engine::Required)
        .Field("saleAmount", &StoreItem::saleAmount, engine::Required)
        .Field("ItemAnimator", &StoreItem::ItemAnimator, engine::Required)
        .Field("StoreButtonCategory", &StoreItem::StoreButtonCategory)
        .Operation("ActivateOtherAnimations", &StoreItem::ActivateOtherAnimations)
        .Operation("PlayAudio", &StoreItem::PlayAudio)
        .Operation(kPurchaseTextEvent, &StoreItem::ShowPurchaseText)
        .Operation(kLeaveStoreEvent, &StoreItem::LeaveGarageStore);
}
