#pragma once
// What lower code reaches of a gold stack the wave mode drops (modes/GoldStack.h), a pooled object
// of the match's pooling manager: only its type, by which the pool finds it on a template's root.

#include "interfaces/common/PoolObjectBase.h"

class IGoldStack : public Brackwyn::Common::PoolObjectBase {
public:
    ~IGoldStack() override = 0;
};

inline IGoldStack::~IGoldStack() = default;
