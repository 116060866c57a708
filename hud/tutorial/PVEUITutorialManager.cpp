/*
 * Brings the marker, aiming and special attack tips up over the running match. Their show methods
 * are event listeners that first take themselves off their event, then raise the taught control's
 * canvas, slow the game if the tip wants it, and hand over to the overlay in tutorial. The
 * overlay's end methods come back to EndHighlight, which restores the sorting order kept in
 * ownOrders_, so each Highlight needs its EndHighlight.
 */
#include "hud/tutorial/PVEUITutorialManager.h"

#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "hud/EnemyMarkerScript.h"
#include "hud/InGameControlsUIScript.h"
#include "interfaces/modes/IGameManager.h"
#include "modes/SpawnManager.h"

namespace {

constexpr float kMarkerDelay = 0.2f;  // real seconds before the marker tip
constexpr float kSlowDown = 0.5f;     // real seconds to a standstill

// The spawner whose wave-end the tips hook on; null outside a wave-mode match.
SpawnManager* Spawner() {
    return dynamic_cast<SpawnManager*>(ISpawnManager::OfMatch());
}

}  // namespace

// Takes the first entry of the list; null when the list is empty or the entry is no
// EnemyMarkerScript. The marker may vanish between calls, so each caller checks anew.
engine::RectTransform* PVEUITutorialManager::FirstMarker() const {
    const auto* marker =
        enemyMarkers.empty() ? nullptr : dynamic_cast<const EnemyMarkerScript*>(enemyMarkers.front().Get());
    return marker != nullptr ? marker->markerTransform.Get() : nullptr;
}

void PVEUITutorialManager::InitializeUIManager() {
    PVEUIManager::InitializeUIManager();
    // The overlay is switched off once the base has set up, so the match begins without a tip.
    if (tutorial) {
        tutorial->Owner().SetActive(false);
    }
}

IPowerupChoiceScreen* PVEUITutorialManager::PowerupChoice() const {
    return powerupScreenCanvas
               ? powerupScreenCanvas->Owner().GetComponentInChildren<IPowerupChoiceScreen>(true)
               : nullptr;
}

void PVEUITutorialManager::MakeSpecialAttackButtonInteractable() {
    const InGameControlsUIScript* controls = ControlsPanel();
    if (controls != nullptr && controls->specialAttackButton) {
        controls->specialAttackButton->SetIsInterActable(true);
    }
}

void PVEUITutorialManager::Highlight(engine::Canvas& canvas) {
    // Only the first call stores the order. A canvas of order 2 that is highlighted twice still
    // has 2 on record; overwriting it would store kHighlightOrder and lose the 2.
    ownOrders_.try_emplace(&canvas, canvas.sortingOrder);
    canvas.sortingOrder = kHighlightOrder;
}

// Does nothing for a canvas that isn't highlighted, so it can be called twice. The erased entry
// lets the next Highlight record the order afresh.
void PVEUITutorialManager::EndHighlight(engine::Canvas& canvas) {
    const auto own = ownOrders_.find(&canvas);
    if (own != ownOrders_.end()) {
        canvas.sortingOrder = own->second;
        ownOrders_.erase(own);
    }
}

void PVEUITutorialManager::ShowMarkerTutorial() {
    if (IGameManager* match = IGameManager::Instance()) {
        // The cast makes object and method the interface's own pair, which the removal has to
        // match.
        match->onExitedScreen.Remove(static_cast<ITutorialUIManager*>(this),
                                     &ITutorialUIManager::ShowMarkerTutorial);
    }
    // Checked before the highlight, so nothing is raised when there is no marker to point at.
    if (FirstMarker() == nullptr) {
        return;
    }
    if (EnemyMarkerCanvas) {
        Highlight(*EnemyMarkerCanvas);
    }
    StartSequence(HighLightMarkers());
}

engine::Sequence PVEUITutorialManager::HighLightMarkers() {
    co_await engine::WaitRealSeconds(kMarkerDelay);
    // The marker is looked up again, as the enemy may have gone during the 0.2 s wait. The
    // highlight must then be undone here, because EndMarkerTutorial, which otherwise does it, will
    // not run.
    const engine::RectTransform* marker = FirstMarker();
    if (marker == nullptr || !tutorial) {
        if (EnemyMarkerCanvas) {
            EndHighlight(*EnemyMarkerCanvas);
        }
        co_return;
    }
    engine::Tweens::TimeScale(0.0f, kSlowDown).SetRealTime();
    tutorial->MarkerTutorial(marker->anchoredPosition);
}

void PVEUITutorialManager::ShowAnalogTutorial() {
    if (IGameManager* match = IGameManager::Instance()) {
        match->onEnteredScreen.Remove(this, &PVEUITutorialManager::ShowAnalogTutorial);
    }
    if (ShootingAnalogCanvas) {
        Highlight(*ShootingAnalogCanvas);
    }
    // AnalogTutorial leaves the time scale alone, so the slowing down happens here; the overlay's
    // StopAnimation brings it back to 1.
    engine::Tweens::TimeScale(0.0f, kSlowDown).SetRealTime();
    if (tutorial) {
        tutorial->AnalogTutorial();
    }
}

// Shows the same tip as ShowAnalogTutorial but hooks on the end of spawning and lets the game run
// on.
void PVEUITutorialManager::ShowAnalogTutorialNoPause() {
    if (SpawnManager* spawner = Spawner()) {
        spawner->FinishedSpawningEnemies.Remove(this, &PVEUITutorialManager::ShowAnalogTutorialNoPause);
    }
    if (ShootingAnalogCanvas) {
        Highlight(*ShootingAnalogCanvas);
    }
    if (tutorial) {
        tutorial->AnalogTutorial();
    }
}

// The order matters: the canvas is raised before the overlay opens, and a press of the special
// attack button later lowers it through EndSpecialAttackTutorial.
void PVEUITutorialManager::ShowSpecialAttackTutorialNoPause() {
    if (SpawnManager* spawner = Spawner()) {
        spawner->FinishedSpawningEnemies.Remove(static_cast<ITutorialUIManager*>(this),
                                                &ITutorialUIManager::ShowSpecialAttackTutorialNoPause);
    }
    if (SpecialAttackButtonCanvas) {
        Highlight(*SpecialAttackButtonCanvas);
    }
    if (tutorial) {
        tutorial->SpecialAttackTutorial();
    }
}

void PVEUITutorialManager::Describe(engine::TypeBuilder<PVEUITutorialManager>& type) {
    // Only the overlay is required; the canvases, the thumb and the stick's script are checked
    // before each use, so a tip can do without them.
    type.Base<PVEUIManager>()
        .Field("tutorial", &PVEUITutorialManager::tutorial, engine::Required)
        .Field("ShootingAnalogCanvas", &PVEUITutorialManager::ShootingAnalogCanvas)
        .Field("SpecialAttackButtonCanvas", &PVEUITutorialManager::SpecialAttackButtonCanvas)
        .Field("SpecialAttackButtonCanvasGroup", &PVEUITutorialManager::SpecialAttackButtonCanvasGroup)
        .Field("ShootingAnalogThumb", &PVEUITutorialManager::ShootingAnalogThumb)
        .Field("ShootingAnalogScript", &PVEUITutorialManager::ShootingAnalogScript)
        .Field("TutorialStageAnimation", &PVEUITutorialManager::TutorialStageAnimation);
}
