#pragma once
// The versus interface of the versus rules' tests, whose real one (hud/PvPUIManager.h) is not built
// yet: it logs what the rules ask of it, completes every timer fade at once, and plays the pack's
// versus intro ("Interface/Versus/PVPIntroAnimator"), whose events its receiver answers as the real
// interface's would: the engines, then the match.
//
// Header only. Make the interface with StandInVersusInterface::Create, which builds the intro.

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "interfaces/hud/IInGameControlsUIScript.h"
#include "interfaces/hud/IPvPUIManager.h"
#include "interfaces/modes/IPVPGameModeManager.h"

namespace testkit {

// The receiver of the intro's events, logging the game time of each.
class StandInVersusIntro : public engine::Component {
public:
    std::vector<std::pair<std::string, double>> beats;

    StandInVersusIntro() {
        static const bool described = [] {
            engine::OperationTable& table = engine::OperationTable::Of<StandInVersusIntro>();
            table.Add("StartAllEngine", &StandInVersusIntro::StartAllEngine);
            table.Add("StartPVPMatch", &StandInVersusIntro::StartPVPMatch);
            return true;
        }();
        (void)described;
    }

    void StartAllEngine() {
        beats.emplace_back("StartAllEngine", engine::Time::GameTimeExact());
        if (IPVPGameModeManager* rules = IPVPGameModeManager::OfMatch()) {
            rules->StartAllEngines();
        }
    }
    void StartPVPMatch() {
        beats.emplace_back("StartPVPMatch", engine::Time::GameTimeExact());
        if (IPVPGameModeManager* rules = IPVPGameModeManager::OfMatch()) {
            rules->StartPVPMatch();
        }
    }
};

// The controls panel, counting the special-attack bar's resets.
class StandInVersusControls : public IInGameControlsUIScript {
public:
    int specialTurnedOff = 0;
    void TurnOffSpecialAttackUI() override { ++specialTurnedOff; }
};

class StandInVersusInterface : public IPvPUIManager {
public:
    engine::Ref<engine::SceneObject> PVPIntroUI;  // the intro's animation object, hidden until played
    engine::Ref<StandInVersusIntro> intro;
    double introPlayedAt = -1.0;  // game time
    engine::Ref<StandInVersusControls> controls;
    std::vector<std::string> calls;  // "InitUIPlayer 1 P", "UpdateKill 0", "ShowRespawn", ...
    std::vector<float> timerFades;   // each fade's target opacity, in order
    std::string timerText;
    bool canvasShown = true;
    std::vector<bool> gameOvers;

    int Count(const std::string& call) const {
        int count = 0;
        for (const std::string& made : calls) {
            count += made == call ? 1 : 0;
        }
        return count;
    }

    engine::Sequence InitializeScalers() override {
        initializedCanvases = true;
        co_return;
    }
    void InitializeUIManager() override {}
    void ControlGameCanvas(bool val) override { canvasShown = val; }
    void ShowGameOver(bool winOrLose) override { gameOvers.push_back(winOrLose); }
    void InitUIPlayer(int index, const std::string& name, int level) override {
        calls.push_back("InitUIPlayer " + std::to_string(index) + " " + name + " " + std::to_string(level));
    }
    void UpdateKill(int index) override { calls.push_back("UpdateKill " + std::to_string(index)); }
    void UpdateDeath(int index) override { calls.push_back("UpdateDeath " + std::to_string(index)); }
    void ShowRespawn(NewPlayerCar& /*car*/) override { calls.emplace_back("ShowRespawn"); }
    void UpdateTimer(const std::string& text) override { timerText = text; }
    void SetTimerAlpha(float /*alpha*/) override {}
    void FadeTimer(float alpha, float /*seconds*/, std::function<void()> done) override {
        timerFades.push_back(alpha);
        if (done) {
            done();
        }
    }
    void PlayPVPIntro() override {
        calls.emplace_back("PlayPVPIntro");
        introPlayedAt = engine::Time::GameTimeExact();
        if (PVPIntroUI) {
            PVPIntroUI->SetActive(true);
        }
    }

    static StandInVersusInterface& Create(const engine::Content& pack) {
        engine::SceneObject& root = engine::SceneObject::Create("InRunInterface");
        auto& ui = root.AddComponent<StandInVersusInterface>();
        engine::SceneObject& animation = engine::SceneObject::Create("PVPIntroUI", &root);
        animation.SetActive(false);
        ui.intro = animation.AddComponent<StandInVersusIntro>();
        animation.AddComponent<engine::Animator>().controller =
            pack.FindAsset<engine::AnimatorController>("Interface/Versus/PVPIntroAnimator");
        ui.PVPIntroUI = animation;
        ui.controls = engine::SceneObject::Create("Controls", &root).AddComponent<StandInVersusControls>();
        ui.GameControlsScript = ui.controls;
        return ui;
    }
};

}  // namespace testkit
