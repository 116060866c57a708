#pragma once
// The small counted icon a versus-mode car shows for each power-up it holds: its picture, and from the
// second grant on "x" and the count, which the icon's animation pulses.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "interfaces/hud/ISmallPowerupIconScript.h"

class SmallPowerupIconScript : public ISmallPowerupIconScript {
public:
    static void Describe(engine::TypeBuilder<SmallPowerupIconScript>& type);

    engine::Ref<engine::Image> PowerupSprite;
    engine::Ref<engine::Text> PowerupCountText;
    engine::Ref<engine::Text> PowerupCountTextOutline;   // the outline copy of the count
    engine::Ref<engine::Animator> PowerupIconAnimation;  // bool "Increment"

    // The first grant: the picture, no count shown.
    void InitializeIcon(const std::string& powerupIcon);
    // A further grant of the same power-up.
    void Increment();
    // The end of the increment animation.
    void FinishedIncrement();

private:
    void ShowCount(const std::string& text);
};
