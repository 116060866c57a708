#pragma once
// A car's health bar in a lower library's tests, whose real one (hud/HealthBarScript.h) stands above
// them: it keeps what it was last told to show.

#include "interfaces/hud/IHealthBarScript.h"

namespace testkit {

class StandInHealthBar : public IHealthBarScript {
public:
    float shown = 1.0f;       // the fraction of health the fill shows
    float dividedFor = 0.0f;  // the maximum health the dividers were laid out for
    bool chargedUp = false;

    void DecreaseHealth(float healthPercentage) override { shown = healthPercentage; }
    void IncreaseHealth(float healthPercentage) override { shown = healthPercentage; }
    void ArrangeDividers(float maxHealth) override { dividedFor = maxHealth; }
    bool ChargedUp() const override { return chargedUp; }
    void SetChargedUp(bool charged) override { chargedUp = charged; }
};

}  // namespace testkit
