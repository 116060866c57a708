#pragma once
// What lower code reaches of a versus-mode car's small power-up icon (hud/SmallPowerupIconScript.h), a
// pooled object.

#include "interfaces/common/PoolObjectBase.h"

class ISmallPowerupIconScript : public Brackwyn::Common::PoolObjectBase {
public:
    ~ISmallPowerupIconScript() override = 0;

    int PowerupCount = 0;  // how many of its power-up the car holds
};

inline ISmallPowerupIconScript::~ISmallPowerupIconScript() = default;
