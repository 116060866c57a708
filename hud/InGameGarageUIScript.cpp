/*
 * Runs one visit to the store as a chain in which each step starts the next. CallGarageStore
 * raises the flags and starts the door sequence, the end of the door's slide bounces the panel in,
 * and the end of the bounce starts the sequence that rolls and reveals the offers.
 * LeaveGarageStore undoes the visit from whatever point the offers have reached: it resets them,
 * clears the flags and stops both sequences. The two sequence handles keep a step from starting
 * twice.
 */
#include "hud/InGameGarageUIScript.h"

#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/AnimationCurves.h"
#include "hud/ModalBounce.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/LootTableScriptable.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/IStageRecords.h"
#include "modes/powerups/PowerUpManager.h"

namespace {

constexpr float kDoorWait = 0.25f;
constexpr float kDoorSlide = 0.5f;
constexpr float kBetweenOffers = 0.2f;
constexpr float kEngineRestartDelay = 0.1f;
constexpr int kRollLimit = 100;  // rolls are whole numbers from 0 to 99
constexpr int kMinResources = 1;
constexpr int kMaxResourcesExclusive = 11;

NewPlayerCar* UserCar() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->UserCar.Get() : nullptr;
}

// Null when the match, its stage or the stage's table is absent. The resource and random-item
// offers then stay hidden, while the two power-up offers can still appear.
const MultipleLootTablesScriptable* StoreTables() {
    const IGameManager* match = IGameManager::Instance();
    const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr;
    return stage != nullptr ? stage->garageStoreSpawnTable.Get() : nullptr;
}

int LootRoll() {
    return IGameStatics::LootRandom().Next(0, kRollLimit);
}

}  // namespace

void InGameGarageUIScript::CallGarageStore() {
    buying = true;
    if (IUIManager* ui = IUIManager::OfMatch()) {
        ui->ShowingAScreen = true;
    }
    // Door and panel are hidden before the canvas goes on, so a visit does not open on the last
    // one's closed door.
    garageStoreMenu->Owner().SetActive(false);
    garageStoreVignette->Owner().SetActive(false);
    garageStoreCanvas->Owner().SetActive(true);
    if (garageInitialAnimationRoutine.Running()) {
        engine::Log::Error("garage initial animation coroutine was called but its still running", this);
        return;
    }
    garageInitialAnimationRoutine = StartSequence(GarageStoreInitialAnimation());
}

engine::Sequence InGameGarageUIScript::GarageStoreInitialAnimation() {
    if (NewPlayerCar* car = UserCar()) {
        car->StopEngineAudio();
    }
    UpdateWallet();
    // The canvas was switched on just before, so its height is read a frame later, once it has
    // been active.
    co_await engine::NextFrame();
    // The door starts one canvas height away from its closed place: on a canvas 1080 high it goes
    // from y 1080 to y 0.
    garageStoreVignette->anchoredPosition = {0.0f, garageStoreCanvas->GetRect().height};
    garageStoreVignette->Owner().SetActive(true);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::GarageDoorClosing);
    }
    co_await engine::WaitSeconds(kDoorWait);
    // The sequence ends as soon as this slide is launched. The completion callback carries the
    // visit on from here, not the sequence or its handle.
    engine::WidgetTweens::AnchorMove(*garageStoreVignette, {garageStoreVignette->anchoredPosition.x, 0.0f},
                                     kDoorSlide)
        .SetEase(AnimationCurves::ACCELERATE_EASE())
        .OnComplete([this] { GarageMenuBounceAnimation(); });
}

void InGameGarageUIScript::GarageMenuBounceAnimation() {
    InitializeGarageStore();
    // The panel's size is read before the bounce touches it. The start position is half a canvas
    // height below the anchor, so a height of 1080 gives y -540.
    const engine::Vec2 size = garageStoreMenu->sizeDelta;
    garageStoreMenu->anchoredPosition = {0.0f, -0.5f * garageStoreCanvas->GetRect().height};
    ModalBounce::Play(*garageStoreMenu, size, ModalBounce::Resize::RealTime, [this] { ShowGarageStore(); });
}

void InGameGarageUIScript::InitializeGarageStore() {
    // Runs on every visit, so earlier handlers are dropped; otherwise one tap would close the
    // store several times and log several events.
    garageStoreLeaveButton->onClick.RemoveAllListeners();
    garageStoreLeaveButton->onClick.AddListener(this, &InGameGarageUIScript::LeaveWithoutPurchase);
}

// Only the leave button comes through here. Code that closes the store after a purchase must call
// LeaveGarageStore directly, or the visit is logged as one without a purchase.
void InGameGarageUIScript::LeaveWithoutPurchase() {
    LeaveGarageStore();
    LogEventNoPurchase();
}

void InGameGarageUIScript::ShowGarageStore() {
    if (showGarageRoutine.Running()) {
        engine::Log::Error("show garage coroutine was called but its still running", this);
        return;
    }
    showGarageRoutine = StartSequence(ShowGarageStoreRoutine());
}

void InGameGarageUIScript::Reveal(IStoreItem& offer) {
    offer.Owner().SetActive(true);
    offer.ActivateAnimation();
}

engine::Sequence InGameGarageUIScript::ShowGarageStoreRoutine() {
    const MultipleLootTablesScriptable* tables = StoreTables();
    const LootTableScriptable* resources = tables != nullptr ? tables->RequestResource() : nullptr;
    // The loot roll is an argument of RequestItem, so it is drawn only when a resource table
    // exists. Without one, the loot generator does not advance and the later rolls shift
    // accordingly.
    if (const Item* resource = resources != nullptr ? resources->RequestItem(LootRoll()) : nullptr) {
        resourceItem->Initialize(*resource, engine::Random::Range(kMinResources, kMaxResourcesExclusive),
                                 true, 0);
        Reveal(*resourceItem);
    }
    // The wait runs even when the offer before it stayed hidden, so the random power-up comes at
    // 0.2 s and the heal at 0.4 s. Only the heal offer skips its own wait when absent, which
    // brings the last item forward from 0.6 s to 0.4 s.
    co_await engine::WaitSeconds(kBetweenOffers);

    PowerUpManager* powerUps = PowerUpManager::OfMatch();
    // With every power-up retired there is nothing to draw, and the offer stays hidden.
    if (PowerUpBehaviour* drawn = powerUps != nullptr ? powerUps->ChooseFromList() : nullptr) {
        randomPowerUpItem->Initialize(*drawn, false, 0);
        Reveal(*randomPowerUpItem);
    }
    co_await engine::WaitSeconds(kBetweenOffers);

    if (PowerUpBehaviour* heal = powerUps != nullptr ? powerUps->BehaviourWithID(kHealPowerUpID) : nullptr) {
        healPowerUpItem->Initialize(*heal, true, 0);
        Reveal(*healPowerUpItem);
        co_await engine::WaitSeconds(kBetweenOffers);
    }

    if (tables != nullptr) {
        // The item roll is drawn first although it is used second. With 12 and then 80 next from
        // the generator, 80 picks the table and 12 the item in it; swapping the two lines would
        // change the result for the same generator state.
        const int itemRoll = LootRoll();
        const int tableRoll = LootRoll();
        const LootTableScriptable* rarity = tables->RequestItemTable(tableRoll);
        if (const Item* item = rarity != nullptr ? rarity->RequestItem(itemRoll) : nullptr) {
            discountedItem->Initialize(*item, 1, false, 0);
            Reveal(*discountedItem);
        }
    }
    co_await engine::WaitSeconds(kBetweenOffers);
}

void InGameGarageUIScript::LeaveGarageStore() {
    garageStoreCanvas->Owner().SetActive(false);
    // Offers that were never revealed on this visit are reset too, so ResetStoreItem has to work
    // on an item that was not initialized.
    for (const engine::Ref<IStoreItem>& offer :
         {resourceItem, randomPowerUpItem, healPowerUpItem, discountedItem}) {
        offer->ResetStoreItem();
    }
    buying = false;
    Bought = false;
    if (IUIManager* ui = IUIManager::OfMatch()) {
        ui->ShowingAScreen = false;
    }
    garageStoreLeaveButton->SetInteractable(true);
    StopSequence(garageInitialAnimationRoutine);
    // Cancels the offers still to come. After a leave at 0.3 s, the heal offer would otherwise be
    // revealed at 0.4 s on top of the reset.
    StopSequence(showGarageRoutine);
    garageInitialAnimationRoutine.Reset();
    showGarageRoutine.Reset();
    if (NewPlayerCar* car = UserCar()) {
        car->PlayEngineAudio(kEngineRestartDelay);
    }
    // Raised last, when the flags are already clear and the handles empty, so listeners see a
    // closed store. It fires on every close, including a visit without a purchase.
    OnGaragePurchase.Raise();
}

void InGameGarageUIScript::LogEventNoPurchase() {
    IStageRecords* records = IStageRecords::Instance();
    // Nothing is logged until the tutorial is complete.
    if (records == nullptr || !records->TutorialComplete()) {
        return;
    }
    records->LogEvent("BuyIngameStore", {{"PurchaseCategory", std::string("None")}},
                      IStageRecords::Backend | IStageRecords::Social);
}

// The figures are a snapshot taken at the call, so a change of gold or gems during the visit shows
// only after another call.
void InGameGarageUIScript::UpdateWallet() {
    const IGameStatics* statics = IGameStatics::Instance();
    if (statics == nullptr) {
        return;
    }
    GarageGoldAmount->text = std::to_string(statics->LocalGold());
    GarageGemAmount->text = std::to_string(statics->LocalGems());
}

void InGameGarageUIScript::Describe(engine::TypeBuilder<InGameGarageUIScript>& type) {
    // The methods above use these references without null checks, so one made optional here would
    // need a check there.
    type.Base<IInGameGarageUIScript>()
        .Field("garageStoreCanvas", &InGameGarageUIScript::garageStoreCanvas, engine::Required)
        .Field("garageStoreMenu", &InGameGarageUIScript::garageStoreMenu, engine::Required)
        .Field("garageStoreVignette", &InGameGarageUIScript::garageStoreVignette, engine::Required)
        .Field("garageStoreLeaveButton", &InGameGarageUIScript::garageStoreLeaveButton, engine::Required)
        .Field("resourceItem", &InGameGarageUIScript::resourceItem, engine::Required)
        .Field("randomPowerUpItem", &InGameGarageUIScript::randomPowerUpItem, engine::Required)
        .Field("healPowerUpItem", &InGameGarageUIScript::healPowerUpItem, engine::Required)
        .Field("discountedItem", &InGameGarageUIScript::discountedItem, engine::Required)
        .Field("GarageGoldAmount", &InGameGarageUIScript::GarageGoldAmount, engine::Required)
        .Field("GarageGemAmount", &InGameGarageUIScript::GarageGemAmount, engine::Required);
}
