#pragma once
// A gold stack the wave mode drops (GroundPickup.h): set out while the match runs, it flies to the
// user's car once collected, advances the gold mission and shows the coins there. The gold itself was
// credited when it dropped. Pooled: it returns by switching off.

#include "engine/content/Describe.h"
#include "interfaces/modes/IGoldStack.h"
#include "modes/drops/GroundPickup.h"

class GoldStack : public GroundPickup<GoldStack, IGoldStack> {
public:
    static void Describe(engine::TypeBuilder<GoldStack>& type);

    static constexpr const char* kGoldMission = "Collect_Gold";

    float _collectSpeed = 1.0f;  // the flight's speed factor
    float _wait = 0.75f;         // seconds on the ground once collected

    // Set out before the match runs, a stack keeps its collected state and never flies.
    void EnableStep() override;

private:
    friend class GroundPickup<GoldStack, IGoldStack>;
    float& FlightSpeed() { return _collectSpeed; }
    float& GroundWait() { return _wait; }
    void Arrive(NewPlayerCar& car);
};
