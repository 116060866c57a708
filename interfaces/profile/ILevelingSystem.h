#pragma once
// What lower code reaches of the match's levelling component (profile/LevelingSystem.h), which the
// match manager finds on its levelling object: the player's level from the experience total, and the
// experience added by the game-over tally step by step.

#include "engine/core/Component.h"

class ILevelingSystem : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~ILevelingSystem() override = 0;

    // The player's experience total, the level it reaches, and the totals at which that level and the
    // next begin.
    virtual int CurrentXP() const = 0;
    virtual int CurrentLevel() const = 0;
    virtual int MinXP() const = 0;
    virtual int RequiredXP() const = 0;
    // The experience total at which `level` begins.
    virtual int LevelStartXP(int level) const = 0;
    // The gems for reaching the cached level; the caller credits them.
    virtual int RewardAmount() const = 0;
    // Adds to the total; reaching the cached next level is a level-up. The cache is not refreshed.
    virtual void AddXP(int addedXP) = 0;
    // Whether a level-up waits to be shown, consuming it; refreshes the cached level values either way.
    virtual bool HasLeveledUp() = 0;

protected:
    ILevelingSystem() = default;
};

inline ILevelingSystem::~ILevelingSystem() = default;
