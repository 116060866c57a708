#pragma once
// The small counted icon a versus-mode car shows for each power-up it holds: the power-up's picture,
// and from the second grant on its count ("x2", and its outline copy) with a short increment
// animation, whose end calls FinishedIncrement.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/ui/Graphic.h"
#include "interfaces/hud/ISmallPowerupIconScript.h"

class SmallPowerupIconScript : public ISmallPowerupIconScript {
public:
    static void Describe(engine::TypeBuilder<SmallPowerupIconScript>& type);

    static constexpr const char* kIncrementBool = "Increment";

    engine::Ref<engine::Image> PowerupSprite;
    engine::Ref<engine::Text> PowerupCountText;
    engine::Ref<engine::Text> PowerupCountTextOutline;
    engine::Ref<engine::Animator> PowerupIconAnimation;  // may be none

    // The picture, no count shown, a count of 1.
    void InitializeIcon(const std::string& powerupIcon) override;
    void Increment() override;
    void FinishedIncrement();

private:
    void ShowCount(const std::string& text);
    void SetIncrementing(bool incrementing);
};
