#pragma once
// The driving AI of the plain enemies: near its target car it matches that car's speed instead of
// driving flat out.

#include "enemies/ai/MovementAI.h"
#include "engine/content/Describe.h"

class NormalMovement : public MovementAI {
public:
    static void Describe(engine::TypeBuilder<NormalMovement>& type);

    bool IgnoreControlledMovement = false;  // drive flat out like any driving AI

    void CustomAIAwake(float range) override;
    void Drive(bool forward) override;
};
