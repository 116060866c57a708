#pragma once
// What lower code reaches of a heart the wave mode drops (modes/HealthDrop.h), a pooled object
// of the match's pooling manager: only its type, by which the pool finds it on a template's root.

#include "interfaces/common/PoolObjectBase.h"

class IHealthDrop : public Brackwyn::Common::PoolObjectBase {
public:
    ~IHealthDrop() override = 0;
};

inline IHealthDrop::~IHealthDrop() = default;
