#pragma once
// The receiver of the in-run animations' events, on each animated object: the events call into the
// wave display, the match's rules and the user's car at the animations' key frames, so that the
// count-down starts the wave, the extra-life icons give and spend the life, and the versus intro
// starts the engines and then the match.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"

class WaveUIAnimationScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<WaveUIAnimationScript>& type);

    void CallWaveFunc();
    void CallWaveBarGlow();
    void FadeWaveVignette();
    void ShakeWaveBar();
    void ActivateGreenArrow();
    // Refused by the rules while a boss's introduction runs.
    void CallFinalWave();
    void CallWinGameOver();
    void CheckIfLevelUnlocked();
    // Shown in the run's first round only, and only when the profile holds an extra life.
    void ActivateGainedExtraLifeSpriteAnimationFromFirstWaveAnimation();
    // The car takes its extra life (the profile's count drops only when the life is spent), the
    // extra-life offer that waits for it ends, and the icon goes.
    void DeactivateGainedExtraLifeSpriteAnimation();
    // The spent life leaves the car, which the extra-life screen brings back, and the icon goes.
    void DeactivateUsedExtraLifeSpriteAnimation();
    void PlayEngineLoop();
    void PlayThree();
    void PlayTwo();
    void PlayOne();
    void PlayGo();
    void PlayBeepBeep();
    void StartCarEngine();
    void PlayAreaUnlocked();
    void PlayLevelComplete();
    void PlayBossDefeated();
    // The versus intro's two beats.
    void StartAllEngine();
    void StartPVPMatch();
};
