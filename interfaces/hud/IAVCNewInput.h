#pragma once
// What lower code reaches of the player's input (hud/AVCNewInput.h): the flag that freezes it, and the
// two steps the match manager runs.

#include "engine/core/Component.h"

class NewPlayerCar;

class IAVCNewInput : public engine::Component {
public:
    ~IAVCNewInput() override = 0;

    bool paused = false;  // while set, the user's input is frozen and the car held

    // Takes the user's car once it is spawned and binds the on-screen controls.
    virtual void Initialize(NewPlayerCar* inputOwner) = 0;
    // Hands the frame's steering and throttle to the car; the match manager calls it after its
    // late-frame event.
    virtual void PlayerInputLateUpdate() = 0;
};

inline IAVCNewInput::~IAVCNewInput() = default;
