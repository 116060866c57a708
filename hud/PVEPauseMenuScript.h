#pragma once
// The wave mode's pause menu: the base's panel with the line of the wave being played, which follows
// the wave mode's wave ends; the base holds the run's power-up icons.

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "hud/LocalisedText.h"
#include "hud/PauseMenuUIScript.h"

class PVEPauseMenuScript : public PauseMenuUIScript {
public:
    static void Describe(engine::TypeBuilder<PVEPauseMenuScript>& type);

    engine::Ref<LocalisedText> pauseMenuWaveText;

    void InitializePauseMenu() override;
    // The wave after the one that ended, never past the stage's last: "Wave n" and "n موجة".
    void UpdatePauseMenuText(int waveNumber);

private:
    void ShowWave(int number);
};
