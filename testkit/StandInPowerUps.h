#pragma once
// The power-up manager of a lower library's tests, whose real one stands above them: it records which
// power-up was applied to which car, in order, and applies nothing.

#include <utility>
#include <vector>

#include "interfaces/modes/IPowerUpManager.h"

namespace testkit {

class StandInPowerUps : public IPowerUpManager {
public:
    std::vector<std::pair<const PowerUp*, const NewPlayerCar*>> activated;
    int listsBuilt = 0;  // calls of InitializePowerManager

    void InitializePowerManager() override { ++listsBuilt; }

    void ActivatePowerup(PowerUp& powerup, NewPlayerCar& powerupOwner) override {
        activated.emplace_back(&powerup, &powerupOwner);
    }
};

}  // namespace testkit
