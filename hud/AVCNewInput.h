#pragma once
// The player's input; here, the flag that freezes it.

#include "combat/IAVCNewInput.h"

class AVCNewInput : public IAVCNewInput {};
