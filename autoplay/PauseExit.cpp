#include "autoplay/PauseExit.h"

#include "autoplay/Taps.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/PauseMenuUIScript.h"
#include "hud/UIManager.h"
#include "interfaces/modes/IGameManager.h"

namespace {

// Shown, and no longer moving in: the bounce of the wave pause, the slide of the versus panel.
bool Resting(const PauseMenuUIScript& menu) {
    return menu.pauseCanvas && menu.pauseCanvas->Owner().ActiveInHierarchy() &&
           (!menu.pauseMenuHolder || !engine::Tweens::IsTweening(*menu.pauseMenuHolder));
}

}  // namespace

void PauseExit::Ask() {
    asked_ = true;
    leaving_ = IGameManager::Instance();
    tied_ = static_cast<bool>(leaving_);
}

void PauseExit::Step(Taps& taps) {
    if (!asked_) {
        return;
    }
    IGameManager* match = IGameManager::Instance();
    if (!tied_ && match != nullptr) {
        leaving_ = match;
        tied_ = true;
    }
    if (tied_ && leaving_ != match) {
        asked_ = false;  // it ended another way
        return;
    }
    const UIManager* root = UIManager::OfMatch();
    const PauseMenuUIScript* menu = root != nullptr ? root->PauseMenuScript.Get() : nullptr;
    if (!taps.Free() || match == nullptr || menu == nullptr) {
        return;
    }
    if (!match->isPaused) {
        // A pause is refused before the start and over an open screen, which the screens' answers
        // close first.
        const InGameControlsUIScript* controls = root->ControlsPanel();
        if (IGameManager::MatchStarted() && !root->ShowingAScreen && controls != nullptr &&
            Taps::Pressable(controls->PauseButton.Get())) {
            taps.Tap(controls->PauseButton->Owner());
        }
        return;
    }
    if (Resting(*menu) && Taps::Pressable(menu->pauseMenuReturnButton.Get())) {
        taps.Tap(menu->pauseMenuReturnButton->Owner());
        asked_ = false;
    }
}
