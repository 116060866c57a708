#pragma once
// The in-run controls panel; here, the status-effect indicator that the player car's statuses show,
// colour, fill and hide.

#include "interfaces/hud/IInGameControlsUIScript.h"

class InGameControlsUIScript : public IInGameControlsUIScript {};
