#pragma once
// What lower code reaches of the roulette shown over a versus-mode car that took a power-up
// (modes/PVPPowerupRoullette.h), a pooled object of the match's pooling manager: only its type, by which the
// pool finds it on a template's root.

#include "interfaces/common/PoolObjectBase.h"

class IPVPPowerupRoullette : public Brackwyn::Common::PoolObjectBase {
public:
    ~IPVPPowerupRoullette() override = 0;
};

inline IPVPPowerupRoullette::~IPVPPowerupRoullette() = default;
