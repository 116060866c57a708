/*
 * Passes animation events on to the game-over screen found among the object's parents, or to the
 * audio manager, and keeps no state of its own. The receiver is looked up again on every call, and
 * an event that finds none is dropped without a message.
 */
#include "hud/GameOverTestAnimations.h"

#include "combat/scene/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "hud/PVEGameOverScript.h"

namespace {

void Play(AudioType sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(sound);
    }
}

}  // namespace

PVEGameOverScript* GameOverTestAnimations::Screen() const {
    return GetComponentInParent<PVEGameOverScript>(true);
}

void GameOverTestAnimations::ShowResources() {
    if (PVEGameOverScript* screen = Screen()) {
        screen->RewardScreenAnimation();
    }
}

void GameOverTestAnimations::FirstLevelingCheck() {
    if (PVEGameOverScript* screen = Screen()) {
        // The screen's flag of the same name goes down, not up: false is what lets the tally go
        // on.
        screen->FirstLevelingCheck = false;
    }
}

void GameOverTestAnimations::SecondLevelingCheck() {
    PVEGameOverScript* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    // Cleared before the animator is checked, so the tally goes on even on a screen without an
    // animator.
    screen->SecondLevelingCheck = false;
    if (screen->gameOverAnimation) {
        screen->gameOverAnimation->SetBool("ShowLevelUp", false);
    }
}

void GameOverTestAnimations::StopShowingNewRecord() {
    PVEGameOverScript* screen = Screen();
    // Ending the banner touches only the animator's bool; no flag of the screen changes.
    if (screen != nullptr && screen->gameOverAnimation) {
        screen->gameOverAnimation->SetBool("ShowNewRecord", false);
    }
}

void GameOverTestAnimations::PlayShineSound() {
    Play(AudioType::EndScreenShine);
}

void GameOverTestAnimations::PlayNewRecordSound() {
    Play(AudioType::NewRecord);
}

void GameOverTestAnimations::Describe(engine::TypeBuilder<GameOverTestAnimations>& type) {
    using Self = GameOverTestAnimations;
    type.Operation("ShowResources", &Self::ShowResources)
        .Operation("FirstLevelingCheck", &Self::FirstLevelingCheck)
        .Operation("SecondLevelingCheck", &Self::SecondLevelingCheck)
        .Operation("StopShowingNewRecord", &Self::StopShowingNewRecord)
        .Operation("PlayShineSound", &Self::PlayShineSound)
        .Operation("PlayNewRecordSound", &Self::PlayNewRecordSound);
}
