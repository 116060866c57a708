/*
 * Looks through the wave mode's screens in a fixed order and answers the first that is ready, with
 * at most one tap a call. A screen still moving in fails its test, so it is met again on a later
 * call. Apart from the game over already left, nothing is remembered: each call reads the screens,
 * the purse and the car's health afresh.
 */
#include "autoplay/InRunScreens.h"

#include "autoplay/Taps.h"
#include "combat/cars/NewPlayerCar.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/PVEUIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IStageRecords.h"
#include "profile/service/VXHProfile.h"
#include "profile/store/StoreItem.h"

namespace {

bool Shown(const engine::Ref<engine::RectTransform>& canvas) {
    return canvas && canvas->Owner().ActiveInHierarchy();
}

bool AtRest(const engine::Ref<engine::RectTransform>& panel) {
    return panel && !engine::Tweens::IsTweening(*panel);
}

bool GemsSuffice(int price) {
    const IStageRecords* records = IStageRecords::Instance();
    return records != nullptr && records->Gems() >= price;
}

// The offer's price against the local purse it is paid from.
bool Affordable(const StoreItem& offer) {
    const VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer();
    if (player == nullptr) {
        return false;
    }
    // The record names both the price and the currency, so gold is never weighed against a price
    // in gems; a purse of exactly the price is enough.
    const StoreItem::BuyRecord& record = offer.Record();
    return (record.gold ? player->ProfileStats.Gold : player->ProfileStats.Gems) >= record.price;
}

// A car below half its health buys the store's heal when it is on offer and the purse pays it.
const engine::Button* HealToBuy(const InGameGarageUIScript& store) {
    const IGameManager* match = IGameManager::Instance();
    const NewPlayerCar* car = match != nullptr ? match->UserCar.Get() : nullptr;
    // The cast gives null for an empty slot as well as for an item of another type, and both mean
    // no heal.
    const auto* heal = dynamic_cast<const StoreItem*>(store.healPowerUpItem.Get());
    if (car == nullptr || heal == nullptr ||
        car->playerStats.CurrentHealth() >= 0.5f * car->playerStats.CurrentMaxHealth() ||
        !Taps::Pressable(heal->buyButton.Get()) || !Affordable(*heal)) {
        return nullptr;
    }
    return heal->buyButton.Get();
}

}  // namespace

void InRunScreens::Answer(Taps& taps) {
    // Null without a match's UI and for a UI of another kind, so other modes get no taps from
    // here.
    const auto* root = dynamic_cast<const PVEUIManager*>(UIManager::OfMatch());
    if (root == nullptr) {
        return;
    }
    if (const InGameReviveMenuUIScript* revive = root->ReviveScript.Get();
        revive != nullptr && Shown(revive->reviveMenuCanvas) && AtRest(revive->reviveMenuHolder)) {
        if (Taps::Pressable(revive->reviveWithAdButton.Get())) {
            taps.Tap(revive->reviveWithAdButton->Owner());
        } else if (Taps::Pressable(revive->reviveWithGemsButton.Get()) &&
                   GemsSuffice(revive->DecideReviveGemPrice())) {
            taps.Tap(revive->reviveWithGemsButton->Owner());
        } else if (Taps::Pressable(revive->reviveMenuContinueButton.Get())) {
            taps.Tap(revive->reviveMenuContinueButton->Owner());
        }
        // Returns even when no button could be pressed, so that no screen below is answered while
        // the revive menu is open and at rest.
        return;
    }
    if (const InGameExtraLifeScreen* extraLife = root->ExtraLifeScript.Get();
        extraLife != nullptr && Shown(extraLife->ExtraLifeMenuCanvas) &&
        AtRest(extraLife->ExtraLifeMenuHolder) && Taps::Pressable(extraLife->ExtraLifeSkipButton.Get())) {
        taps.Tap(extraLife->ExtraLifeSkipButton->Owner());
        return;
    }
    if (const PowerUpScreenUI* choice = root->powerUpScreen.Get();
        choice != nullptr && choice->CheckReady() && !choice->powerUpSlots.empty() &&
        Taps::Pressable(choice->powerUpSlots.front()->powerUpButton.Get())) {
        taps.Tap(choice->powerUpSlots.front()->powerUpButton->Owner());
        return;
    }
    // The routine must have been started and have finished; testing only that it is not running
    // would also pass before it began.
    if (const InGameGarageUIScript* store = root->GarageScript.Get();
        store != nullptr && store->buying && store->showGarageRoutine &&
        !store->showGarageRoutine.Running() && Taps::Pressable(store->garageStoreLeaveButton.Get())) {
        const engine::Button* heal = HealToBuy(*store);
        // After a heal the store is still open to the next call, which leaves it once the heal is
        // no longer needed, offered or affordable.
        taps.Tap(heal != nullptr ? heal->Owner() : store->garageStoreLeaveButton->Owner());
        return;
    }
    if (InGameGameOverUIScript* gameOver = root->GameOverScript.Get();
        gameOver != nullptr && returnedFrom_ != gameOver && Shown(gameOver->gameOverCanvas) &&
        Taps::Pressable(gameOver->gameOverReturnButton.Get())) {
        // Marked along with the tap, so later calls pass over this screen while it is still shown.
        returnedFrom_ = gameOver;
        taps.Tap(gameOver->gameOverReturnButton->Owner());
    }
}
