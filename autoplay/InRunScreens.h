#pragma once
// The autopilot's answers to the wave mode's screens that wait for the player, each by a tap on its
// button once it has come to rest: the revive by video, else by gems when the purse holds its price,
// else given up once that wakes; the extra life skipped; the level-up's first card once every card
// has settled; in the store, once its offers are out, the heal bought by a car below half its health
// that can pay it, else the store left; the game over left once (its return button released).

#include "engine/core/Object.h"
#include "hud/InGameGameOverUIScript.h"

class Taps;

class InRunScreens {
public:
    // Taps the answer to the screen that is open and at rest; nothing while none is.
    void Answer(Taps& taps);

private:
    engine::Ref<InGameGameOverUIScript> returnedFrom_;  // the game over whose return was tapped
};
