#pragma once
// What lower code reaches of a versus-mode pickup (modes/PVPPickup.h), a pooled object of the versus
// pooling manager.

#include "interfaces/common/PoolObjectBase.h"

class IPVPPickup : public Brackwyn::Common::PoolObjectBase {
public:
    ~IPVPPickup() override = 0;

    bool Collected = true;  // true until its spawner sets it out, and again once it has been taken
};

inline IPVPPickup::~IPVPPickup() = default;
