#pragma once
// The versus interface of the versus rules' tests, whose real one (hud/PvPUIManager.h) is not built
// yet: it logs what the rules ask of it, completes every timer fade at once, and plays the intro as a
// beat: the engines, then the match.

#include <string>
#include <vector>

#include "interfaces/hud/IPvPUIManager.h"
#include "interfaces/modes/IPVPGameModeManager.h"

namespace testkit {

class StandInVersusInterface : public IPvPUIManager {
public:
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
        if (IPVPGameModeManager* rules = IPVPGameModeManager::OfMatch()) {
            rules->StartAllEngines();
            rules->StartPVPMatch();
        }
    }
};

}  // namespace testkit
