#pragma once
// The wave mode's HUD: one bar per round of the stage, split by dividers into the round's waves and
// shown as its round starts, the round label, the boss health bar that bosses fill and hide, and the
// animations that frame the waves. The first wave's count-down ends in the bar's glow, and the glow's
// end calls the wave (WaveUIAnimationScript receives the animations' events). Tweens run on game time.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/LocalisedText.h"
#include "hud/WaveBarScript.h"
#include "interfaces/hud/IInGameWaveMenuUIScript.h"
#include "interfaces/modes/StageScriptable.h"

class InGameWaveMenuUIScript : public IInGameWaveMenuUIScript {
public:
    static void Describe(engine::TypeBuilder<InGameWaveMenuUIScript>& type);

    std::vector<engine::Ref<WaveBarScript>> roundUIBars;  // made at the start, in round order
    engine::Ref<engine::SceneObject> roundBarParentTransform;
    engine::Ref<LocalisedText> RoundText;
    engine::Ref<engine::RectTransform> mainHolder;  // the bars' holder; its width is the bar's
    engine::Ref<engine::Text> FirstWaveNumberHolder;
    engine::Ref<engine::RectTransform> CutWaveBarGlowMask;  // marks one wave's part of the bar
    engine::Ref<engine::Image> WaveBarGlowMask;
    engine::Ref<engine::Image> CutWaveBarGlowMaskFill;
    engine::Ref<engine::Image> WaveVignette;
    engine::Ref<engine::SceneObject> FirstWaveAnimation;
    engine::Ref<engine::SceneObject> TransitionWaveAnimation;
    engine::Ref<engine::SceneObject> GreenArrowAnimation;
    engine::Ref<engine::SceneObject> GainedExtraLifeSpriteAnimation;
    engine::Ref<engine::SceneObject> UsedExtraLifeSpriteAnimation;  // ends in the car's revive
    engine::Ref<engine::SceneObject> WinGameAnimation;              // ends in CheckIfLevelUnlocked
    engine::Ref<engine::SceneObject> UnlockLevelAnimation;          // ends in CallWinGameOver
    engine::Ref<engine::Text> BossDefeatedWaveNumber;
    engine::Ref<LocalisedText> CurrentLevelName;
    engine::Ref<LocalisedText> UnlockedLevelName;
    engine::Ref<engine::Image> UnlockedLevelSprite;
    engine::Prefab roundUIPrefab;
    engine::Prefab dividerUIPrefab;

    void InitializeWaveUI() override;
    void RoundUIInit();
    // Splits a bar into the round's waves: for w waves, w - 1 dividers, the k-th at x = W/2 - k W/w.
    void CreateDividers(engine::SceneObject& divParent, int roundNum);
    void ShowRoundBar(int roundNumber) override;
    // "Round: n/total" and the Arabic " جولة: total\n", n counted from 1.
    void UpdateRoundText(int currentRound, int totalRounds) override;
    // Shows the wave to come (1 to the stage's total) and plays the count-down.
    bool ShowFirstWaveAnimation() override;
    void ShowTransitionBetweenWavesAnimation() override;
    bool ShowUsedExtraLifeAnimation() override;
    // Lights the current wave's part of the bar and fades the glow out over 2 s; then the wave comes.
    void GlowWaveBar();
    void FadeWaveVignette() override;
    void ResetInitialWaveAnimations() override;
    // Fills the bar to the waves cleared (a new round's first wave fills the last round's) and shakes it.
    void ShakeWaveBar();
    // The bar slides left by half the controls' canvas over 0.75 s, accelerating.
    void AnimateBossHealthBar() override;
    // The vignette dims, then the win plays.
    bool ShowWinGameAnimation() override;
    // A win that unlocks the stage's next one unlocks and selects it and plays the unlock; any other
    // (no target, already unlocked, a target no stage has) goes on to the game over as won.
    void CheckIfLevelUnlocked();
    void ShowLevelUnlockAnimation(const StageScriptable& unlocked);
    void SkipLevelUnlockAnimation();
};
