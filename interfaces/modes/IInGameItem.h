#pragma once
// What lower code reaches of an item the wave mode drops (modes/InGameItem.h), a pooled object
// of the match's pooling manager: only its type, by which the pool finds it on a template's root.

#include "interfaces/common/PoolObjectBase.h"

class IInGameItem : public Brackwyn::Common::PoolObjectBase {
public:
    ~IInGameItem() override = 0;
};

inline IInGameItem::~IInGameItem() = default;
