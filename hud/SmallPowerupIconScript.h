#pragma once
// The small counted icon a versus-mode car shows for each power-up it holds; here, its count.

#include "engine/content/Describe.h"
#include "interfaces/hud/ISmallPowerupIconScript.h"

class SmallPowerupIconScript : public ISmallPowerupIconScript {
public:
    static void Describe(engine::TypeBuilder<SmallPowerupIconScript>& type);
};
