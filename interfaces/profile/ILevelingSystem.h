#pragma once
// What lower code reaches of the match's levelling component (profile/LevelingSystem.h), which the
// match manager finds on its levelling object.

#include "engine/core/Component.h"

class ILevelingSystem : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~ILevelingSystem() override = 0;

    // Whether a level-up waits to be shown, consuming it; refreshes the cached level values either way.
    virtual bool HasLeveledUp() = 0;

protected:
    ILevelingSystem() = default;
};

inline ILevelingSystem::~ILevelingSystem() = default;
