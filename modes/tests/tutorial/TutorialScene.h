/*
 * Replaces the wave scene's match, rules, spawner and interface through its four Add hooks, so a
 * tutorial run plays in the same way as a wave run. The interface owns one log that the tips, the
 * revive screen and the opening animation also write to, which puts their events in a single
 * order. A tip stores the step that follows it, and that step runs only when Dismiss is called,
 * directly or once per check by PlayUntil. Tips and the revive screen reach the rules through
 * GameManagerTutorial::Instance(), so a match must exist by the time they act.
 */
#pragma once
// A tutorial match of real parts for the tutorial rules' tests: the wave scene's match with the
// tutorial's manager, rules and spawner, and an interface whose tips wait to be dismissed by the test,
// as a player would, and whose revive screen revives for free. The run's opening animation is the
// pack's "Interface/Waves/TutorialStageAnimator".

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "interfaces/hud/ITutorialInterface.h"
#include "modes/tests/wave/WaveScene.h"
#include "modes/tutorial/GameManagerTutorial.h"
#include "modes/tutorial/SpawnManagerTutorial.h"
#include "modes/tutorial/WaveManagerTutorial.h"

namespace modes::testing {

// Each tip logs its name and waits for Dismiss, which runs what its end would.
class WaitingTips : public IInGameTutorial {
public:
    // Set by TutorialInterface::Create before a tip can show, as Show uses it without a null
    // check.
    testkit::WaveScreenLog* log = nullptr;
    std::vector<std::pair<std::string, std::string>> deathTexts;  // English, Arabic

    void InitializeTutorialIntro() override {
        // The match does not start while the intro waits: StartGame is reached only through
        // Dismiss.
        Show("intro", [] { Rules()->StartGame(); });
    }
    void AutomaticShootingTutorial() override {
        Show("automatic shooting", [] {
            // The match is looked up when the tip ends, not when it shows, so the stored step
            // holds no pointer of its own.
            GameManagerTutorial* match = GameManagerTutorial::Instance();
            match->PlayerInput->paused = false;
            match->UserCar->CanAttack = true;
        });
    }
    // A tip without a following step still waits and still counts in Waiting, but its dismissal
    // changes nothing in the match.
    void DrivingTutorial() override { Show("driving", nullptr); }
    void PowerupTutorialNoPause() override { Show("power-up", nullptr); }
    void GarageStoreTutorial() override {
        Show("store", [] { Rules()->CompleteEndRoundFunction(); });
    }
    void BossTutorialNoPause() override {
        Show("boss", [] { Rules()->ContinueBossWaveStart(); });
    }
    void ShowDeathTutorial(const std::string& engText, const std::string& arText) override {
        // Kept in the order shown, one pair for each death tip, so a test can compare both
        // languages.
        deathTexts.emplace_back(engText, arText);
        Show("death", nullptr);
    }

    // Ends the tips shown so far, in order.
    void Dismiss() {
        std::vector<std::function<void()>> ends;
        // The list is emptied before the steps run, because a step may show another tip. That tip
        // lands in the fresh list and waits for the next Dismiss, and the loop never walks a
        // vector that is growing.
        ends.swap(pending_);
        for (const auto& end : ends) {
            // Tips shown with nullptr hold an empty function, and calling one would throw.
            if (end) {
                end();
            }
        }
    }
    bool Waiting() const { return !pending_.empty(); }

private:
    static WaveManagerTutorial* Rules() { return GameManagerTutorial::Instance()->TutorialRules.Get(); }
    void Show(const std::string& tip, std::function<void()> end) {
        log->Add("tip " + tip);
        pending_.push_back(std::move(end));
    }

    // One entry for each tip shown since the last Dismiss, empty functions included, so that
    // Waiting sees tips that have no following step.
    std::vector<std::function<void()>> pending_;
};

class StandInPowerupChoice : public IPowerupChoiceScreen {};

// Every death revived at once and for free.
class FreeRevive : public IInGameReviveMenuUIScript {
public:
    testkit::WaveScreenLog* log = nullptr;

    void ShowReviveMenu() override {
        log->Add("ShowReviveMenu");
        const GameManagerTutorial* match = GameManagerTutorial::Instance();
        // The whole revive happens inside this call, with no wait for a choice: the rules are told
        // first, then the car is revived, its death check is closed and the input is let go.
        match->TutorialRules->isRevived = true;
        match->UserCar->Revive();
        match->UserCar->CheckingDeath = false;
        match->PlayerInput->paused = false;
    }
};

class TutorialInterface : public testkit::StandInWaveInterface, public ITutorialUIManager {
public:
    engine::Ref<WaitingTips> tips;
    engine::Ref<StandInPowerupChoice> choice;
    engine::Ref<FreeRevive> freeRevive;

    static TutorialInterface& Create(const engine::Content& pack) {
        engine::SceneObject& root = engine::SceneObject::Create("InRunInterface");
        auto& ui = root.AddComponent<TutorialInterface>();
        ui.BuildScreens(pack);
        ui.tips = engine::SceneObject::Create("Tips", &root).AddComponent<WaitingTips>();
        // The children hold plain pointers to the interface's own log, so the interface has to
        // live as long as they do. They hang under the same root object.
        ui.tips->log = &ui.log;
        ui.choice = engine::SceneObject::Create("PowerupChoice", &root).AddComponent<StandInPowerupChoice>();
        ui.freeRevive = engine::SceneObject::Create("FreeRevive", &root).AddComponent<FreeRevive>();
        ui.freeRevive->log = &ui.log;
        engine::SceneObject& opening = engine::SceneObject::Create("TutorialStageAnimation", &root);
        // Made inactive before its components are added, so the opening is not on show until
        // something activates it.
        opening.SetActive(false);
        opening.AddComponent<testkit::StandInWaveAnimations>().log = &ui.log;
        opening.AddComponent<engine::Animator>().controller =
            pack.FindAsset<engine::AnimatorController>("Interface/Waves/TutorialStageAnimator");
        ui.TutorialStageAnimation = opening;
        ui.SpecialAttackButtonCanvasGroup =
            engine::SceneObject::Create("SpecialButton", &root).AddComponent<engine::CanvasGroup>();
        // The button starts fully transparent, so if a test finds it visible, something in the run
        // has faded it in.
        ui.SpecialAttackButtonCanvasGroup->SetAlpha(0.0f);
        return ui;
    }

    IInGameReviveMenuUIScript* ReviveMenu() const override { return freeRevive.Get(); }
    IInGameTutorial* Tutorial() const override { return tips.Get(); }
    IPowerupChoiceScreen* PowerupChoice() const override { return choice.Get(); }
    void MakeSpecialAttackButtonInteractable() override { log.Add("special button interactable"); }
    void ShowSpecialAttackTutorialNoPause() override {
        // Takes itself off the event, so the tip shows for one finished spawn and not for later
        // ones. The cast names the handler by the interface type and its member, which is how a
        // subscriber that knows only ITutorialUIManager would have added it.
        GameManagerTutorial::Instance()->TutorialSpawner->FinishedSpawningEnemies.Remove(
            static_cast<ITutorialUIManager*>(this), &ITutorialUIManager::ShowSpecialAttackTutorialNoPause);
        log.Add("tip special attack");
    }
    void ShowMarkerTutorial() override {
        // One showing only, as with the special attack tip: the handler leaves the event before it
        // logs.
        GameManagerTutorial::Instance()->onExitedScreen.Remove(static_cast<ITutorialUIManager*>(this),
                                                               &ITutorialUIManager::ShowMarkerTutorial);
        log.Add("tip marker");
    }
    // The choice's slots fill, then the first card is picked.
    bool InitialPowerupMenuAnimation(engine::Component& host) override {
        // Raised before the base animation, so listeners hear that the slots are filled before a
        // card is picked.
        choice->OnFinishedPopulatingPowerups.Raise();
        return StandInWaveInterface::InitialPowerupMenuAnimation(host);
    }
};

class TutorialSceneTest : public WaveSceneTest {
protected:
    PVEGameManager& AddMatch(SceneObject& root) override {
        tutorialMatch = &root.AddComponent<GameManagerTutorial>();
        // The match reads the fixture's own stage_, so a test changes the tutorial's stage by
        // editing that member.
        tutorialMatch->TutorialStage = &stage_;
        return *tutorialMatch;
    }
    WaveManager& AddRules(SceneObject& root) override {
        rules = &root.AddComponent<WaveManagerTutorial>();
        // The cursors are copied here, once, when the rules are added. Changing the fixture's
        // members later has no effect on a running match.
        rules->FirstWaveSpawnIndex = firstCursor;
        rules->SecondWaveSpawnIndex = secondCursor;
        return *rules;
    }
    SpawnManager& AddSpawner(SceneObject& root) override { return root.AddComponent<SpawnManagerTutorial>(); }
    SceneObject& AddInterface() override {
        tutorialUI = &TutorialInterface::Create(*content_);
        // Both pointers name the same object: ui serves the helpers of the wave scene, tutorialUI
        // gives access to the tips.
        ui = tutorialUI;
        return tutorialUI->Owner();
    }

    // Runs until `done`, dismissing every tip a frame after it shows.
    bool PlayUntil(const std::function<bool()>& done, int frames) {
        return RunUntil(
            [&] {
                // Dismissed before the condition is asked, so `done` sees the match after the
                // tips' following steps have run. A tip shown by one of those steps waits for the
                // next check.
                tutorialUI->tips->Dismiss();
                return done();
            },
            frames);
    }

    int firstCursor = 0;
    int secondCursor = 0;
    // These three stay null until the Add hooks have built the scene.
    GameManagerTutorial* tutorialMatch = nullptr;
    WaveManagerTutorial* rules = nullptr;
    TutorialInterface* tutorialUI = nullptr;
};

}  // namespace modes::testing
