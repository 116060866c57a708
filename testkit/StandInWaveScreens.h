#pragma once
// The wave mode's display and in-run screens for tests, whose real ones (hud/) stand above the game
// libraries or are not built yet. The screens answer at once: the level-up's pick is made, the store
// is left, the revive and the extra life are declined. The display plays the pack's wave timelines
// ("Interface/Waves/..."), whose events its receiver answers as the real display's would, so that a
// run goes on through them; every event is logged with the game time it came at.
//
// Header only. Make the interface with StandInWaveInterface::Create, which builds the screens.

#include <string>
#include <utility>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "engine/anim/Animator.h"
#include "engine/content/Asset.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "interfaces/hud/IInGameWaveMenuUIScript.h"
#include "interfaces/hud/IInRunScreens.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/profile/IStageRecords.h"
#include "testkit/StandInMatch.h"

namespace testkit {

// What the screens and the display were asked, with the game time of each.
struct WaveScreenLog {
    std::vector<std::pair<std::string, double>> calls;

    void Add(std::string call) { calls.emplace_back(std::move(call), engine::Time::GameTimeExact()); }
    int Count(const std::string& call) const {
        int count = 0;
        for (const auto& [name, time] : calls) {
            count += name == call ? 1 : 0;
        }
        return count;
    }
    std::vector<double> TimesOf(const std::string& call) const {
        std::vector<double> times;
        for (const auto& [name, time] : calls) {
            if (name == call) {
                times.push_back(time);
            }
        }
        return times;
    }
};

class StandInReviveMenu : public IInGameReviveMenuUIScript {
public:
    WaveScreenLog* log = nullptr;

    // Declined: the car dies.
    void ShowReviveMenu() override {
        log->Add("ShowReviveMenu");
        if (IWaveManager* waves = IWaveManager::OfMatch()) {
            waves->isRevived = true;
        }
        if (NewPlayerCar* car = PlayerCar()) {
            car->Die();
            car->CheckingDeath = false;
        }
    }

    static NewPlayerCar* PlayerCar() {
        const IGameManager* match = IGameManager::Instance();
        return match != nullptr ? match->UserCar.Get() : nullptr;
    }
};

class StandInExtraLifeScreen : public IInGameExtraLifeScreen {
public:
    WaveScreenLog* log = nullptr;

    // Declined.
    void ShowExtraLifeMenu() override {
        log->Add("ShowExtraLifeMenu");
        if (IWaveManager* waves = IWaveManager::OfMatch()) {
            waves->isGivenLife = true;
        }
        GivingExtraLife = false;
    }
    // The car comes back and drives on.
    void UseExtraLifeAnimation() override {
        log->Add("UseExtraLifeAnimation");
        const IGameManager* match = IGameManager::Instance();
        if (NewPlayerCar* car = StandInReviveMenu::PlayerCar()) {
            car->Revive();
            car->CheckingDeath = false;
        }
        if (match != nullptr && match->PlayerInput) {
            match->PlayerInput->paused = false;
        }
    }
};

class StandInGarage : public IInGameGarageUIScript {
public:
    WaveScreenLog* log = nullptr;

    // Left at once.
    void CallGarageStore() override {
        log->Add("CallGarageStore");
        buying = false;
    }
};

// The receiver of the wave timelines' events, on each animation object.
class StandInWaveAnimations : public engine::Component {
public:
    WaveScreenLog* log = nullptr;

    StandInWaveAnimations() {
        static const bool described = [] {
            engine::OperationTable& table = engine::OperationTable::Of<StandInWaveAnimations>();
            for (const char* sound :
                 {"PlayThree", "PlayTwo", "PlayOne", "PlayGo", "PlayBossDefeated", "PlayLevelComplete",
                  "PlayAreaUnlocked", "ShakeWaveBar", "ActivateGreenArrow"}) {
                table.Add(sound, [name = std::string(sound)](engine::Component& self) {
                    static_cast<StandInWaveAnimations&>(self).log->Add(name);
                });
            }
            table.Add("CallWaveBarGlow", &StandInWaveAnimations::CallWaveBarGlow);
            table.Add("CheckIfLevelUnlocked", &StandInWaveAnimations::CheckIfLevelUnlocked);
            table.Add("CallWinGameOver", &StandInWaveAnimations::CallWinGameOver);
            table.Add("ActivateGainedExtraLifeSpriteAnimationFromFirstWaveAnimation",
                      &StandInWaveAnimations::ActivateGainedExtraLife);
            table.Add("DeactivateGainedExtraLifeSpriteAnimation",
                      &StandInWaveAnimations::DeactivateGainedExtraLife);
            table.Add("DeactivateUsedExtraLifeSpriteAnimation",
                      &StandInWaveAnimations::DeactivateUsedExtraLife);
            return true;
        }();
        (void)described;
    }

    // The bar's glow ends in the wave at once.
    void CallWaveBarGlow() {
        log->Add("CallWaveBarGlow");
        if (IWaveManager* waves = IWaveManager::OfMatch()) {
            waves->CallWave();
        }
    }
    // Unlocks the stage's next one where it has one, else straight to the game over as won.
    void CheckIfLevelUnlocked();
    void CallWinGameOver() {
        log->Add("CallWinGameOver");
        if (IWaveManager* waves = IWaveManager::OfMatch()) {
            waves->CallGameOver(true);
        }
    }
    void ActivateGainedExtraLife();
    void DeactivateGainedExtraLife();
    void DeactivateUsedExtraLife();
};

class StandInWaveDisplay : public IInGameWaveMenuUIScript {
public:
    WaveScreenLog* log = nullptr;
    // The timelines' animation objects, each with its animator and the receiver.
    engine::Ref<engine::SceneObject> FirstWaveAnimation, TransitionWaveAnimation, WinGameAnimation,
        UnlockLevelAnimation, UsedExtraLifeSpriteAnimation, GainedExtraLifeSpriteAnimation;

    // The animation objects with the pack's controllers of those names ("Interface/Waves/<name>Animator").
    void Build(const engine::Content& pack) {
        FirstWaveAnimation = AnimationObject(pack, "FirstWave");
        TransitionWaveAnimation = AnimationObject(pack, "Transition");
        WinGameAnimation = AnimationObject(pack, "Win");
        UnlockLevelAnimation = AnimationObject(pack, "Unlock");
        UsedExtraLifeSpriteAnimation = AnimationObject(pack, "UsedExtraLife");
        GainedExtraLifeSpriteAnimation = AnimationObject(pack, "GainedExtraLife");
    }

    void InitializeWaveUI() override { log->Add("InitializeWaveUI"); }
    void ShowRoundBar(int roundNumber) override { log->Add("ShowRoundBar " + std::to_string(roundNumber)); }
    bool ShowFirstWaveAnimation() override {
        log->Add("ShowFirstWaveAnimation");
        return Play(FirstWaveAnimation);
    }
    void ShowTransitionBetweenWavesAnimation() override {
        log->Add("ShowTransitionBetweenWavesAnimation");
        Play(TransitionWaveAnimation);
    }
    void ResetInitialWaveAnimations() override { log->Add("ResetInitialWaveAnimations"); }
    void UpdateRoundText(int currentRound, int totalRounds) override {
        log->Add("UpdateRoundText " + std::to_string(currentRound) + "/" + std::to_string(totalRounds));
    }
    void FadeWaveVignette() override { log->Add("FadeWaveVignette"); }
    void AnimateBossHealthBar() override { log->Add("AnimateBossHealthBar"); }
    bool ShowWinGameAnimation() override {
        log->Add("ShowWinGameAnimation");
        return Play(WinGameAnimation);
    }
    bool ShowUsedExtraLifeAnimation() override {
        log->Add("ShowUsedExtraLifeAnimation");
        return Play(UsedExtraLifeSpriteAnimation);
    }

    // Shows the object afresh, which plays its timeline from the start; false when there is none.
    static bool Play(const engine::Ref<engine::SceneObject>& animation) {
        if (!animation) {
            return false;
        }
        animation->SetActive(false);
        animation->SetActive(true);
        return true;
    }

private:
    engine::Ref<engine::SceneObject> AnimationObject(const engine::Content& pack, const std::string& name) {
        auto* controller = pack.FindAsset<engine::AnimatorController>("Interface/Waves/" + name + "Animator");
        if (controller == nullptr) {
            return nullptr;
        }
        engine::SceneObject& object = engine::SceneObject::Create(name + "Animation", &Owner());
        object.SetActive(false);
        object.AddComponent<StandInWaveAnimations>().log = log;
        object.AddComponent<engine::Animator>().controller = controller;
        return object;
    }
};

// The in-run interface of a wave-mode test match, with the display and the screens as its children.
class StandInWaveInterface : public StandInInterface {
public:
    WaveScreenLog log;
    engine::Ref<StandInWaveDisplay> display;
    engine::Ref<StandInReviveMenu> revive;
    engine::Ref<StandInExtraLifeScreen> extraLife;
    engine::Ref<StandInGarage> garage;
    bool gameCanvas = false;
    // The game-over screen's arguments, call by call.
    struct GameOver {
        bool win;
        std::string endSprite;
        int currentWave;
        bool highscore;
    };
    std::vector<GameOver> gameOvers;

    // The interface on a new object, its display playing the pack's timelines.
    static StandInWaveInterface& Create(const engine::Content& pack) {
        StandInWaveInterface& ui =
            engine::SceneObject::Create("InRunInterface").AddComponent<StandInWaveInterface>();
        ui.BuildScreens(pack);
        return ui;
    }

    // The display and the screens as children of the interface's object.
    void BuildScreens(const engine::Content& pack) {
        engine::SceneObject& root = Owner();
        display = engine::SceneObject::Create("WaveMenu", &root).AddComponent<StandInWaveDisplay>();
        display->log = &log;
        display->Build(pack);
        revive = engine::SceneObject::Create("Revive", &root).AddComponent<StandInReviveMenu>();
        revive->log = &log;
        extraLife = engine::SceneObject::Create("ExtraLife", &root).AddComponent<StandInExtraLifeScreen>();
        extraLife->log = &log;
        garage = engine::SceneObject::Create("Garage", &root).AddComponent<StandInGarage>();
        garage->log = &log;
    }

    engine::Sequence InitializeScalers() override {
        initializedCanvases = true;
        co_return;
    }
    IInGameWaveMenuUIScript* WaveMenu() const override { return display.Get(); }
    IInGameReviveMenuUIScript* ReviveMenu() const override { return revive.Get(); }
    IInGameExtraLifeScreen* ExtraLifeScreen() const override { return extraLife.Get(); }
    IInGameGarageUIScript* GarageStore() const override { return garage.Get(); }
    bool GameCanvasActive() const override { return gameCanvas; }
    void ControlGameCanvas(bool val) override {
        gameCanvas = val;
        log.Add(val ? "game canvas shown" : "game canvas hidden");
    }
    void ShowShootAndDriveControls(bool show) override {
        log.Add(show ? "controls shown" : "controls hidden");
    }
    // The first card is picked at once.
    bool InitialPowerupMenuAnimation(engine::Component& /*host*/) override {
        log.Add("InitialPowerupMenuAnimation");
        if (IWaveManager* waves = IWaveManager::OfMatch()) {
            waves->leveling = false;
        }
        ShowingAScreen = false;
        return true;
    }
    bool HasGameOverCanvas() const override { return true; }
    void ShowWaveGameOver(bool winOrLose, const std::string& endSprite, int currentWave,
                          bool highscore) override {
        log.Add(winOrLose ? "game over won" : "game over lost");
        gameOvers.push_back({winOrLose, endSprite, currentWave, highscore});
    }
};

inline void StandInWaveAnimations::CheckIfLevelUnlocked() {
    log->Add("CheckIfLevelUnlocked");
    IWaveManager* waves = IWaveManager::OfMatch();
    const IGameManager* match = IGameManager::Instance();
    const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr;
    if (waves == nullptr) {
        return;
    }
    if (stage == nullptr || stage->StageIDToUnlock.empty()) {
        waves->CallGameOver(true);
        return;
    }
    waves->UnlockedLevel = true;
    auto* ui = dynamic_cast<StandInWaveInterface*>(IUIManager::OfMatch());
    if (ui == nullptr || !StandInWaveDisplay::Play(ui->display->UnlockLevelAnimation)) {
        waves->CallGameOver(true);
    }
}

inline void StandInWaveAnimations::ActivateGainedExtraLife() {
    log->Add("ActivateGainedExtraLifeSpriteAnimationFromFirstWaveAnimation");
    const IStageRecords* records = IStageRecords::Instance();
    const IWaveManager* waves = IWaveManager::OfMatch();
    auto* ui = dynamic_cast<StandInWaveInterface*>(IUIManager::OfMatch());
    if (records != nullptr && records->ExtraLives() > 0 && waves != nullptr && waves->roundNumber == 0 &&
        ui != nullptr) {
        StandInWaveDisplay::Play(ui->display->GainedExtraLifeSpriteAnimation);
    }
}

inline void StandInWaveAnimations::DeactivateGainedExtraLife() {
    log->Add("DeactivateGainedExtraLifeSpriteAnimation");
    if (NewPlayerCar* car = StandInReviveMenu::PlayerCar()) {
        car->ApplyExtraLife(true);
    }
    auto* ui = dynamic_cast<StandInWaveInterface*>(IUIManager::OfMatch());
    if (ui != nullptr && ui->extraLife->GivingExtraLife) {
        ui->extraLife->GivingExtraLife = false;
    }
    Owner().SetActive(false);
}

inline void StandInWaveAnimations::DeactivateUsedExtraLife() {
    log->Add("DeactivateUsedExtraLifeSpriteAnimation");
    if (NewPlayerCar* car = StandInReviveMenu::PlayerCar()) {
        car->ApplyExtraLife(false);
    }
    if (auto* ui = dynamic_cast<StandInWaveInterface*>(IUIManager::OfMatch())) {
        ui->extraLife->UseExtraLifeAnimation();
    }
    Owner().SetActive(false);
}

}  // namespace testkit
