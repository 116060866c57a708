#pragma once
// What lower code reaches of a versus-mode car's small power-up icon (hud/SmallPowerupIconScript.h), a
// pooled object: its count, and the two steps the versus roulette takes as it grants a power-up.

#include <string>

#include "interfaces/common/PoolObjectBase.h"

class ISmallPowerupIconScript : public Brackwyn::Common::PoolObjectBase {
public:
    ~ISmallPowerupIconScript() override = 0;

    int PowerupCount = 0;  // how many of its power-up the car holds

    // A new icon of one power-up showing that picture.
    virtual void InitializeIcon(const std::string& powerupIcon) = 0;
    // The car holds one more of the icon's power-up.
    virtual void Increment() = 0;
};

inline ISmallPowerupIconScript::~ISmallPowerupIconScript() = default;
