#pragma once
// What lower code reaches of the wave mode's HUD (hud/InGameWaveMenuUIScript.h): the boss health bar
// that bosses fill and hide, and what the wave rules ask the display to show as a run goes on. Its
// animations call back into the rules through their events; a display that cannot play one answers
// false, and the rules go on as the animation's events would have had them.

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

class IInGameWaveMenuUIScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IInGameWaveMenuUIScript>& type);

    ~IInGameWaveMenuUIScript() override = 0;

    engine::Ref<engine::Image> bossHealthBar;  // fill 0 to 1: the boss's remaining health
    // The animator on the boss health bar's object; a boss's death switches that object off.
    engine::Ref<engine::Animator> bossHealthBarAnimationToggle;
    engine::Ref<engine::SceneObject> bossIntro;              // shown while the boss is announced
    engine::Ref<engine::SceneObject> scrollingwarningStrip;  // its animator ends on "EndAnimation"
    engine::Ref<engine::Text> ClearedWaveNumberHolder;       // the number of the wave just cleared

    // The round bars, one per round of the stage.
    virtual void InitializeWaveUI() {}
    // The round's bar shown, the previous round's dividers hidden.
    virtual void ShowRoundBar(int /*roundNumber*/) {}
    // The count-down before a round's first wave; its events call the rules' CallWave once.
    virtual bool ShowFirstWaveAnimation() { return false; }
    // Between waves; its events do not call a wave.
    virtual void ShowTransitionBetweenWavesAnimation() {}
    virtual void ResetInitialWaveAnimations() {}
    virtual void UpdateRoundText(int /*currentRound*/, int /*totalRounds*/) {}
    virtual void FadeWaveVignette() {}
    // The wave bar slides away for the boss's bar.
    virtual void AnimateBossHealthBar() {}
    // The win; its events end in the rules' CallGameOver with true.
    virtual bool ShowWinGameAnimation() { return false; }
    // The spent extra life; its end takes the life off the car and revives it.
    virtual bool ShowUsedExtraLifeAnimation() { return false; }
};

inline IInGameWaveMenuUIScript::~IInGameWaveMenuUIScript() = default;
