#pragma once
// The wave mode's HUD; here, the boss health bar that bosses fill and hide.

#include "engine/content/Describe.h"
#include "interfaces/hud/IInGameWaveMenuUIScript.h"

class InGameWaveMenuUIScript : public IInGameWaveMenuUIScript {
public:
    static void Describe(engine::TypeBuilder<InGameWaveMenuUIScript>& type);
};
