#pragma once
// The player's input; here, the flag that freezes it.

#include "interfaces/hud/IAVCNewInput.h"

class AVCNewInput : public IAVCNewInput {};
