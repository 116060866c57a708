#pragma once
// What a ghost car of the ghost special attack carries: the id of its explosion effect, written when
// the attack sets the car up.

#include <string>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"

class GhostCarTest : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GhostCarTest>& type);

    std::string GhostCarExplosionID;
};
