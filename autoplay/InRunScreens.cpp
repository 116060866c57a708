#include "autoplay/InRunScreens.h"

#include "autoplay/Taps.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/PVEUIManager.h"

namespace {

bool Shown(const engine::Ref<engine::RectTransform>& canvas) {
    return canvas && canvas->Owner().ActiveInHierarchy();
}

bool AtRest(const engine::Ref<engine::RectTransform>& panel) {
    return panel && !engine::Tweens::IsTweening(*panel);
}

}  // namespace

void InRunScreens::Answer(Taps& taps) {
    const auto* root = dynamic_cast<const PVEUIManager*>(UIManager::OfMatch());
    if (root == nullptr) {
        return;
    }
    if (const InGameReviveMenuUIScript* revive = root->ReviveScript.Get();
        revive != nullptr && Shown(revive->reviveMenuCanvas) && AtRest(revive->reviveMenuHolder)) {
        if (Taps::Pressable(revive->reviveWithAdButton.Get())) {
            taps.Tap(revive->reviveWithAdButton->Owner());
        } else if (Taps::Pressable(revive->reviveMenuContinueButton.Get())) {
            taps.Tap(revive->reviveMenuContinueButton->Owner());
        }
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
    if (const InGameGarageUIScript* store = root->GarageScript.Get();
        store != nullptr && store->buying && store->showGarageRoutine &&
        !store->showGarageRoutine.Running() && Taps::Pressable(store->garageStoreLeaveButton.Get())) {
        taps.Tap(store->garageStoreLeaveButton->Owner());
        return;
    }
    if (InGameGameOverUIScript* gameOver = root->GameOverScript.Get();
        gameOver != nullptr && returnedFrom_ != gameOver && Shown(gameOver->gameOverCanvas) &&
        Taps::Pressable(gameOver->gameOverReturnButton.Get())) {
        returnedFrom_ = gameOver;
        taps.Tap(gameOver->gameOverReturnButton->Owner());
    }
}
