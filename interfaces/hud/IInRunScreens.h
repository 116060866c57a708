#pragma once
// What the wave rules reach of the in-run modal screens (hud/): the revive offer at a death, the
// extra-life offer and the store between rounds. Each screen derives from its seam and is found
// through the interface root; a scene without one skips what it would have shown.

#include "engine/core/Component.h"

class IInGameReviveMenuUIScript : public engine::Component {
public:
    ~IInGameReviveMenuUIScript() override = 0;

    // The offer to revive the dying car: it protects the enemies, marks the run's revive as offered
    // (the rules' isRevived), and then revives the car or lets it die.
    virtual void ShowReviveMenu() = 0;
};

inline IInGameReviveMenuUIScript::~IInGameReviveMenuUIScript() = default;

class IInGameExtraLifeScreen : public engine::Component {
public:
    ~IInGameExtraLifeScreen() override = 0;

    bool GivingExtraLife = false;  // the offer runs; the round waits for it to clear

    // The end-of-round offer of an extra life: it marks the offer as made (the rules' isGivenLife)
    // and clears GivingExtraLife when it is done or cannot be shown.
    virtual void ShowExtraLifeMenu() = 0;
    // The end of the spent-extra-life animation: the dying car comes back.
    virtual void UseExtraLifeAnimation() = 0;
};

inline IInGameExtraLifeScreen::~IInGameExtraLifeScreen() = default;

class IInGameGarageUIScript : public engine::Component {
public:
    ~IInGameGarageUIScript() override = 0;

    bool buying = false;  // the store is open; the round waits for it to close

    // Opens the store between rounds.
    virtual void CallGarageStore() = 0;
};

inline IInGameGarageUIScript::~IInGameGarageUIScript() = default;
