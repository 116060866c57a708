#pragma once
// What lower code reaches of the player's input (hud/AVCNewInput.h).

#include "engine/core/Component.h"

class IAVCNewInput : public engine::Component {
public:
    ~IAVCNewInput() override = 0;

    bool paused = false;  // while set, the user's input is frozen and the car held
};

inline IAVCNewInput::~IAVCNewInput() = default;
