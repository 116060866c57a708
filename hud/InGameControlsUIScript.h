#pragma once
// The in-run controls panel; here, the status-effect indicator that the player car's statuses show,
// colour, fill and hide.

#include "engine/content/Describe.h"
#include "interfaces/hud/IInGameControlsUIScript.h"

class InGameControlsUIScript : public IInGameControlsUIScript {
public:
    static void Describe(engine::TypeBuilder<InGameControlsUIScript>& type);
};
