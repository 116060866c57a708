#pragma once
// What lower code reaches of the in-run interface's pool of floating texts (hud/DamageTextPooler.h), a
// component of the match's pooling manager.

#include "engine/core/Component.h"
#include "interfaces/hud/IDamageTextScript.h"

class IDamageTextPooler : public engine::Component {
public:
    // Makes the pool's first texts, inactive.
    virtual void Initialize() = 0;
    // A text that is not in use; the pool grows when all are. The caller places it and then calls its
    // Initialize, which shows it.
    virtual IDamageTextScript* RequestDamageText() = 0;
};
