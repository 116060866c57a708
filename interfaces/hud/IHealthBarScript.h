#pragma once
// What lower code reaches of a car's health bar (hud/HealthBarScript.h).

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class IHealthBarScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IHealthBarScript>& type);

    engine::Ref<engine::Image> HealthBarImage;  // the fill, tinted with a versus-mode car's colour

    // The fill shows the health fraction (0 to 1) at once; the white damage trail follows a second
    // later.
    virtual void DecreaseHealth(float healthPercentage) = 0;
    // The fill and the white trail show the health fraction at once.
    virtual void IncreaseHealth(float healthPercentage) = 0;
    // Lays the divider marks out for a maximum health above 0.
    virtual void ArrangeDividers(float maxHealth) = 0;
    // The glow of a charged special attack.
    virtual bool ChargedUp() const = 0;
    virtual void SetChargedUp(bool chargedUp) = 0;
};
