#pragma once
// What lower code reaches of an off-screen marker of the in-run interface (hud/EnemyMarkerScript.h).

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class IEnemyMarkerScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IEnemyMarkerScript>& type);

    ~IEnemyMarkerScript() override = 0;

    engine::Ref<engine::Image> SkullImage;  // tinted with a versus-mode car's colour

    // Plays the marker's hiding animation (true) or its showing one (false); a marker without an
    // animator has none.
    virtual void ChangeDisableParamaterValue(bool /*val*/) {}
};

inline IEnemyMarkerScript::~IEnemyMarkerScript() = default;
