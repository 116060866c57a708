/*
 * Passes animation events on to the part of the match that acts on them, keeping no state of its
 * own. The receivers are looked up anew at each event: the wave display through the interface
 * root, the wave manager and the versus rules through their OfMatch, the car through the game
 * manager. A call is skipped when its receiver is not there, so an event that comes at the wrong
 * time does nothing. Describe registers the methods under the names that events use.
 */
#include "hud/WaveUIAnimationScript.h"

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "hud/InGameWaveMenuUIScript.h"
#include "hud/PVEUIManager.h"
#include "interfaces/hud/IInRunScreens.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IPVPGameModeManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/profile/IStageRecords.h"

namespace {

// The cast gives null both outside a match and when the root is not a PVEUIManager, so in such a
// match the display events do nothing.
InGameWaveMenuUIScript* Display() {
    const auto* root = dynamic_cast<PVEUIManager*>(IUIManager::OfMatch());
    return root != nullptr ? root->WaveMenuScript.Get() : nullptr;
}

NewPlayerCar* UserCar() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->UserCar.Get() : nullptr;
}

// Without an audio manager the sound is dropped without a log line.
void Play(AudioType sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(sound);
    }
}

}  // namespace

void WaveUIAnimationScript::CallWaveFunc() {
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->CallWave();
    }
}

void WaveUIAnimationScript::CallWaveBarGlow() {
    if (InGameWaveMenuUIScript* display = Display()) {
        display->GlowWaveBar();
    }
}

void WaveUIAnimationScript::FadeWaveVignette() {
    if (InGameWaveMenuUIScript* display = Display()) {
        display->FadeWaveVignette();
    }
}

void WaveUIAnimationScript::ShakeWaveBar() {
    if (InGameWaveMenuUIScript* display = Display()) {
        display->ShakeWaveBar();
    }
}

void WaveUIAnimationScript::ActivateGreenArrow() {
    // The reference is tested apart from the display, because a display may be there with no arrow
    // set.
    if (const InGameWaveMenuUIScript* display = Display();
        display != nullptr && display->GreenArrowAnimation) {
        display->GreenArrowAnimation->SetActive(true);
    }
}

void WaveUIAnimationScript::CallFinalWave() {
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->CallFinalWaveRoutine();
    }
}

void WaveUIAnimationScript::CheckIfLevelUnlocked() {
    if (InGameWaveMenuUIScript* display = Display()) {
        display->CheckIfLevelUnlocked();
    }
}

void WaveUIAnimationScript::CallWinGameOver() {
    const IGameManager* match = IGameManager::Instance();
    // The mode is asked directly, with true for a win; without a match or a mode nothing ends.
    if (IGameModeManager* mode = match != nullptr ? match->GameModeManager.Get() : nullptr) {
        mode->CallGameOver(true);
    }
}

void WaveUIAnimationScript::ActivateGainedExtraLifeSpriteAnimationFromFirstWaveAnimation() {
    const IStageRecords* records = IStageRecords::Instance();
    const IWaveManager* waves = IWaveManager::OfMatch();
    const InGameWaveMenuUIScript* display = Display();
    // Rounds count from 0. With 2 extra lives in round 0 the icon shows; in round 1, or with 0
    // lives, it stays as it was.
    if (records != nullptr && records->ExtraLives() > 0 && waves != nullptr && waves->roundNumber == 0 &&
        display != nullptr && display->GainedExtraLifeSpriteAnimation) {
        display->GainedExtraLifeSpriteAnimation->SetActive(true);
    }
}

// Three steps, each with its own test, so a missing car or screen does not keep the icon on
// display.
void WaveUIAnimationScript::DeactivateGainedExtraLifeSpriteAnimation() {
    if (NewPlayerCar* car = UserCar()) {
        car->ApplyExtraLife(true);
    }
    const IUIManager* root = IUIManager::OfMatch();
    if (IInGameExtraLifeScreen* screen = root != nullptr ? root->ExtraLifeScreen() : nullptr) {
        // Cleared only after ApplyExtraLife above, so whatever waits on this flag finds the car
        // already told of its life.
        screen->GivingExtraLife = false;
    }
    if (const InGameWaveMenuUIScript* display = Display();
        display != nullptr && display->GainedExtraLifeSpriteAnimation) {
        display->GainedExtraLifeSpriteAnimation->SetActive(false);
    }
}

// The car is told false before the screen's UseExtraLifeAnimation runs, so the screen starts from
// a car that has already given up the life; the icon goes even when either of them is missing.
void WaveUIAnimationScript::DeactivateUsedExtraLifeSpriteAnimation() {
    if (NewPlayerCar* car = UserCar()) {
        car->ApplyExtraLife(false);
    }
    const IUIManager* root = IUIManager::OfMatch();
    if (IInGameExtraLifeScreen* screen = root != nullptr ? root->ExtraLifeScreen() : nullptr) {
        screen->UseExtraLifeAnimation();
    }
    if (const InGameWaveMenuUIScript* display = Display();
        display != nullptr && display->UsedExtraLifeSpriteAnimation) {
        display->UsedExtraLifeSpriteAnimation->SetActive(false);
    }
}

void WaveUIAnimationScript::PlayEngineLoop() {
    if (NewPlayerCar* car = UserCar()) {
        car->PlayEngineAudio(0.0f);
    }
}

void WaveUIAnimationScript::PlayThree() {
    Play(AudioType::CountDownThree);
}
void WaveUIAnimationScript::PlayTwo() {
    Play(AudioType::CountDownTwo);
}
void WaveUIAnimationScript::PlayOne() {
    Play(AudioType::CountDownOne);
}
void WaveUIAnimationScript::PlayGo() {
    Play(AudioType::CountDownGO);
}
void WaveUIAnimationScript::PlayBeepBeep() {
    Play(AudioType::CarBeep);
}
void WaveUIAnimationScript::StartCarEngine() {
    Play(AudioType::CarIgnition);
}
void WaveUIAnimationScript::PlayAreaUnlocked() {
    Play(AudioType::AreaUnlocked);
}
void WaveUIAnimationScript::PlayLevelComplete() {
    Play(AudioType::LevelComplete);
}
void WaveUIAnimationScript::PlayBossDefeated() {
    Play(AudioType::BossDefeated);
}

void WaveUIAnimationScript::StartAllEngine() {
    // With no versus rules to be had the event does nothing, here and in StartPVPMatch.
    if (IPVPGameModeManager* rules = IPVPGameModeManager::OfMatch()) {
        rules->StartAllEngines();
    }
}

void WaveUIAnimationScript::StartPVPMatch() {
    if (IPVPGameModeManager* rules = IPVPGameModeManager::OfMatch()) {
        rules->StartPVPMatch();
    }
}

void WaveUIAnimationScript::Describe(engine::TypeBuilder<WaveUIAnimationScript>& type) {
    using Self = WaveUIAnimationScript;
    // The strings are what an animation event names: a method can be renamed in C++ as long as its
    // string stays, while a changed string cuts off the animations that still use the old one.
    type.Operation("CallWaveFunc", &Self::CallWaveFunc)
        .Operation("CallWaveBarGlow", &Self::CallWaveBarGlow)
        .Operation("FadeWaveVignette", &Self::FadeWaveVignette)
        .Operation("ShakeWaveBar", &Self::ShakeWaveBar)
        .Operation("ActivateGreenArrow", &Self::ActivateGreenArrow)
        .Operation("CallFinalWave", &Self::CallFinalWave)
        .Operation("CallWinGameOver", &Self::CallWinGameOver)
        .Operation("CheckIfLevelUnlocked", &Self::CheckIfLevelUnlocked)
        .Operation("ActivateGainedExtraLifeSpriteAnimationFromFirstWaveAnimation",
                   &Self::ActivateGainedExtraLifeSpriteAnimationFromFirstWaveAnimation)
        .Operation("DeactivateGainedExtraLifeSpriteAnimation",
                   &Self::DeactivateGainedExtraLifeSpriteAnimation)
        .Operation("DeactivateUsedExtraLifeSpriteAnimation", &Self::DeactivateUsedExtraLifeSpriteAnimation)
        .Operation("PlayEngineLoop", &Self::PlayEngineLoop)
        .Operation("PlayThree", &Self::PlayThree)
        .Operation("PlayTwo", &Self::PlayTwo)
        .Operation("PlayOne", &Self::PlayOne)
        .Operation("PlayGo", &Self::PlayGo)
        .Operation("PlayBeepBeep", &Self::PlayBeepBeep)
        .Operation("StartCarEngine", &Self::StartCarEngine)
        .Operation("PlayAreaUnlocked", &Self::PlayAreaUnlocked)
        .Operation("PlayLevelComplete", &Self::PlayLevelComplete)
        .Operation("PlayBossDefeated", &Self::PlayBossDefeated)
        .Operation("StartAllEngine", &Self::StartAllEngine)
        .Operation("StartPVPMatch", &Self::StartPVPMatch);
}
