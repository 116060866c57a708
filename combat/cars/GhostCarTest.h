#pragma once
// What a ghost car of the ghost special attack carries: the id of its explosion effect, written when
// the attack sets the car up.

#include <string>

#include "engine/core/Component.h"

class GhostCarTest : public engine::Component {
public:
    std::string GhostCarExplosionID;
};
