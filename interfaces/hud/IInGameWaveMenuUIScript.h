#pragma once
// What lower code reaches of the wave mode's HUD (hud/InGameWaveMenuUIScript.h): the boss health bar
// that bosses fill and hide.

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class IInGameWaveMenuUIScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IInGameWaveMenuUIScript>& type);

    ~IInGameWaveMenuUIScript() override = 0;

    engine::Ref<engine::Image> bossHealthBar;  // fill 0 to 1: the boss's remaining health
    // The animator on the boss health bar's object; a boss's death switches that object off.
    engine::Ref<engine::Animator> bossHealthBarAnimationToggle;
};

inline IInGameWaveMenuUIScript::~IInGameWaveMenuUIScript() = default;
