/*
 * Picks at most one action per call from what the match's interface shows at that moment. It keeps
 * no state of its own: the held press lives in Taps, so a hold begun in one call is ended by a
 * later one. The calls must therefore go on after the tip has gone.
 */
#include "autoplay/TutorialTips.h"

#include "autoplay/Taps.h"
#include "combat/cars/NewPlayerCar.h"
#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/tutorial/InGameTutorial.h"
#include "hud/tutorial/PVEUITutorialManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"

void TutorialTips::Press(Taps& taps) {
    const IGameManager* match = IGameManager::Instance();
    const auto* ui =
        match != nullptr ? dynamic_cast<PVEUITutorialManager*>(match->UserInterfaceManager.Get()) : nullptr;
    InGameControlsUIScript* controls = ui != nullptr ? ui->ControlsPanel() : nullptr;
    const bool tipShown = controls != nullptr && ui->tutorial && ui->tutorial->Owner().ActiveSelf();
    // Comes before the other checks, since `Free()` is false during a hold. A match that is gone
    // also counts as no tip and ends the press.
    if (taps.Holding()) {
        if (!tipShown) {
            taps.LetGo();
        }
        return;
    }
    // `tipShown` implies a match, so `match` is not null past the first test.
    if (!tipShown || !taps.Free() || (match->SpawnManager && match->SpawnManager->spawning)) {
        return;
    }
    // Each tip binds its end to the control it teaches, which tells the tips apart.
    const InGameTutorial& tips = *ui->tutorial;
    const NewPlayerCar* car = match->UserCar.Get();
    // The listener alone selects the branch: while its button is not yet pressable, the call does
    // nothing rather than try the next control.
    if (tips.ContinueButton && tips.ContinueButton->onClick.ListenerCount() > 0) {
        if (Taps::Pressable(tips.ContinueButton.Get())) {
            taps.Tap(tips.ContinueButton->Owner());
        }
    } else if (controls->specialAttackButton && controls->specialAttackButton->onClick.ListenerCount() > 0) {
        if (car != nullptr && car->SpecialAttackReady &&
            Taps::Pressable(controls->specialAttackButton.Get())) {
            taps.Tap(controls->specialAttackButton->Owner());
        }
    } else if (const InGameReviveMenuUIScript* revive = ui->ReviveScript.Get();
               revive != nullptr && revive->reviveMenuCanvas &&
               revive->reviveMenuCanvas->Owner().ActiveInHierarchy()) {
        // The death tip points at the free revive, once its panel has come to rest.
        if (revive->reviveMenuHolder && !engine::Tweens::IsTweening(*revive->reviveMenuHolder) &&
            Taps::Pressable(revive->reviveWithGemsButton.Get())) {
            taps.Tap(revive->reviveWithGemsButton->Owner());
        }
    } else if (const engine::VirtualButton* pedal = controls->DrivingButton.Get();
               pedal != nullptr && !pedal->onPress.Empty() && pedal->Owner().ActiveInHierarchy()) {
        taps.Hold(pedal->Owner());
    }
}
