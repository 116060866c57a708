#pragma once
// What lower code reaches of the match's power-up manager, through the match manager's
// PowerUpManager: applying a power-up to a player car without counting it as a pick of the run
// (armour and weapon power-ups that come with the equipment).

#include "engine/core/Component.h"

class NewPlayerCar;
class PowerUp;

class IPowerUpManager : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~IPowerUpManager() override = 0;

    // Builds the match's list of power-ups; the match manager calls it once as it builds the match.
    virtual void InitializePowerManager() {}
    // Makes a fresh behaviour of the power-up and activates it on the car.
    virtual void ActivatePowerup(PowerUp& powerup, NewPlayerCar& powerupOwner) = 0;

protected:
    IPowerUpManager() = default;
};

inline IPowerUpManager::~IPowerUpManager() = default;
