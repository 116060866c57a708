#pragma once
// The wave-mode game over. Shown, it settles the run at once: the mission trackers, the run's
// experience into the stage transaction and, level by level, into the profile with each level's gems,
// then the stage transaction closed with the result. Then the tally plays, driven by the screen's
// animation: the reward list revealed entry by entry, the level bar filled once per level gained with
// the gem and level entries growing, the new-record banner, and the return button released. The skip
// jumps to the tally's end look; since everything was settled first, leaving early loses nothing.
//
// The reveal and the level tally are sequences on game time (the screen runs the game at normal
// speed), but for the real quarter second before the level tally; a second start of either while it
// runs is refused with an error log.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "hud/GameOverRewardItemScript.h"
#include "hud/InGameGameOverUIScript.h"

class PVEGameOverScript : public InGameGameOverUIScript {
public:
    static void Describe(engine::TypeBuilder<PVEGameOverScript>& type);

    engine::Ref<engine::Image> levelBarFill;
    std::vector<engine::Ref<engine::Image>> customizableEndSprites;  // both show the stage's picture
    engine::Ref<engine::Text> currentLevelValue;
    engine::Ref<engine::Text> currentWaveValue;  // written by the wave mode
    engine::Ref<engine::Text> levelRewardAmount;
    engine::Ref<engine::ScrollRect> rewardedItemsScroller;
    engine::Ref<engine::RectTransform> rewardedItemsHolder;
    engine::Prefab rewardedItemPrefab;  // one GameOverRewardItemScript
    std::vector<engine::Ref<GameOverRewardItemScript>> gameOverRewardedItemsList;  // in display order
    // Bools "StartGameOver", "ShowLevelUp" and "ShowNewRecord".
    engine::Ref<engine::Animator> gameOverAnimation;
    engine::SequenceHandle gameOverLevelBarRoutine;
    engine::SequenceHandle gameOverRewardedItemAnimationRoutine;
    int LevelAmount = 0;               // levels gained in the run
    std::vector<int> LevelRewardList;  // the gems of each level gained, in order
    int totalLevelReward = 0;
    bool FinishedLeveling = false;
    bool FirstLevelingCheck = false;   // cleared by the level-up animation's first event
    bool SecondLevelingCheck = false;  // and by its second
    bool showedItems = false;
    bool HighscoreCheck = false;  // set by the wave mode: the run beat the stage's best

    // Also runs the game at normal speed before the set-up.
    void ShowGameOver(bool winOrLose) override;
    void InitializeGameOverScreen(bool winOrLose) override;
    void SkipGameOverScreen() override;

    // At tutorial stage 0 the run is worth at least what level 2 needs; during the tutorial the
    // stage moves on.
    void HandleTutorialRelatedThings();
    // The run's experience into the match's levelling a step per level boundary, each level reached
    // paying its gems into the profile. A step that needs no experience would never end: the tally
    // stops there with an error log, and LevelAmount counts the levels paid.
    void InitializeLevelBar();
    void InitializeRewardedItems();
    // The reveal, started by the opening animation's event.
    void RewardScreenAnimation();
    engine::Sequence GameOverRewardedItemsAnimationRoutine();
    void AnimateLevel();
    engine::Sequence GameOverLevelBarRoutine();
    void CheckNewRecord();

private:
    // The wave mode's way back: the first finished run is recorded and told once, then the menu.
    static void ReturnToMenu();
    float BarFill() const;
    GameOverRewardItemScript* EntryWithIcon(const std::string& sprite) const;
    // A new entry at the list's end; null, with an error log, when the template makes none.
    GameOverRewardItemScript* AddEntry();
    void ScrollToEnd();
    // The entry with `sprite` set to `amount`, or a new revealed one with it.
    void SettleEntry(const std::string& sprite, int amount, const std::string& suffix);
    void SetLevelText(int level);
    void SetBool(const char* parameter, bool value);
};
