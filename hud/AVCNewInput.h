#pragma once
// The player's input; here, the flag that freezes it.

#include "engine/content/Describe.h"
#include "interfaces/hud/IAVCNewInput.h"

class AVCNewInput : public IAVCNewInput {
public:
    static void Describe(engine::TypeBuilder<AVCNewInput>& type);
};
