#pragma once
// What lower code reaches of the in-run controls panel (hud/InGameControlsUIScript.h): the indicator that
// a car's status effects show, colour and fill, and the special-attack bar.

#include <string>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

class IInGameControlsUIScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IInGameControlsUIScript>& type);

    ~IInGameControlsUIScript() override = 0;

    engine::Ref<engine::SceneObject> StatusEffectUIHolder;  // shown while a status lasts
    engine::Ref<engine::Image> StatusEffectDurationBar;     // fill 0 to 1: the time the status has left
    engine::Ref<engine::Image> StatusEffectIcon;
    engine::Color BurningStatusColor = engine::colors::White;  // the duration bar's colour per status
    engine::Color ParalyzedStatusColor = engine::colors::White;
    engine::Color SlowedStatusColor = engine::colors::White;
    std::string BurningSprite;  // the icon's sprite per status
    std::string ParalyzedSprite;
    std::string SlowedSprite;

    // The player car's special-attack charge (current, full, ready), reported on every charge step.
    virtual void ChangeSpecial(float /*currentSpVal*/, float /*maxSpVal*/, bool /*val*/) {}
    // Empties the special-attack bar and stops its ready animation.
    virtual void TurnOffSpecialAttackUI() {}
};

inline IInGameControlsUIScript::~IInGameControlsUIScript() = default;
