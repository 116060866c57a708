#pragma once
// What the versus rules reach of the versus interface root (hud/PvPUIManager.h), the match manager's
// in-run interface in a versus match: the cards that show the scoreboard rows, the score panel's timer,
// the intro and the respawn panel. The rows themselves are the versus rules' own.

#include <functional>
#include <string>

#include "interfaces/hud/IUIManager.h"

class NewPlayerCar;

class IPvPUIManager : public virtual IUIManager {
public:
    static void Describe(engine::TypeBuilder<IPvPUIManager>& type);

    // Pure, so that content can name the type but not make one.
    ~IPvPUIManager() override = 0;

    // The versus interface of the running match; null outside a versus match.
    static IPvPUIManager* OfMatch() { return dynamic_cast<IPvPUIManager*>(IUIManager::OfMatch()); }

    // Row `index` was filled for a car that joined the match.
    virtual void InitUIPlayer(int index, const std::string& name, int level) = 0;
    // Row `index` gained a kill, or a death.
    virtual void UpdateKill(int index) = 0;
    virtual void UpdateDeath(int index) = 0;
    // The user's car died: the respawn panel counts down to its return.
    virtual void ShowRespawn(NewPlayerCar& car) = 0;
    // The score panel's timer text, and its opacity: set at once, or faded over game seconds and then
    // `done`.
    virtual void UpdateTimer(const std::string& text) = 0;
    virtual void SetTimerAlpha(float alpha) = 0;
    virtual void FadeTimer(float alpha, float seconds, std::function<void()> done) = 0;
    // The match's intro; its animation starts the engines and then the match.
    virtual void PlayPVPIntro() = 0;
};

inline IPvPUIManager::~IPvPUIManager() = default;
