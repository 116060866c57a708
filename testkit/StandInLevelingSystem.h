#pragma once
// The match's levelling for tests, whose real one (profile/LevelingSystem.h) stands above the game
// libraries: the game's experience curve on a total kept here, the cached level refreshed by
// HasLeveledUp, and the level-up mark that AddXP sets on reaching the cached next level. A curve of
// scale 0, as game data with an experience base of 0 gives, keeps every total at level 1 with the next
// level beginning at 0.
//
// Header only.

#include "common/rules/StatFormulas.h"
#include "interfaces/profile/ILevelingSystem.h"

namespace testkit {

class StandInLevelingSystem : public ILevelingSystem {
public:
    int total = 0;    // the player's experience
    int xpBase = 80;  // the curve's scale
    int gemBase = 5;  // gems a level-up pays per level reached
    int cachedLevel = 1;
    int cachedRequiredXP = 0;
    bool mark = false;  // a level-up waits to be shown
    int levelUps = 0;

    int CurrentXP() const override { return total; }
    int CurrentLevel() const override {
        return xpBase > 0 ? Brackwyn::Common::Rules::LevelOfXP(total, xpBase) : 1;
    }
    int MinXP() const override { return LevelStartXP(CurrentLevel()); }
    int RequiredXP() const override { return LevelStartXP(CurrentLevel() + 1); }
    int LevelStartXP(int level) const override {
        return Brackwyn::Common::Rules::LevelStartXP(level, xpBase);
    }
    int RewardAmount() const override { return cachedLevel * gemBase; }
    void AddXP(int addedXP) override {
        total += addedXP;
        mark = total >= cachedRequiredXP;
        levelUps += mark ? 1 : 0;
    }
    bool HasLeveledUp() override {
        const bool leveled = mark;
        mark = false;
        cachedLevel = CurrentLevel();
        cachedRequiredXP = RequiredXP();
        return leveled;
    }
};

}  // namespace testkit
