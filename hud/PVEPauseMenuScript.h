#pragma once
// The wave mode's pause menu: the base's panel with the line of the wave being played, which follows
// the wave mode's wave ends and the language, and the holder of the run's power-up icons.

#include <array>
#include <string>

#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "hud/PauseMenuUIScript.h"
#include "interfaces/menus/ILanguageSelector.h"

class PVEPauseMenuScript : public PauseMenuUIScript {
public:
    static void Describe(engine::TypeBuilder<PVEPauseMenuScript>& type);

    engine::Ref<engine::Text> pauseMenuWaveText;
    engine::Ref<engine::SceneObject> currentPowerupHolder;  // one icon per power-up taken in the run
    engine::Prefab powerupIconPrefab;

    void InitializePauseMenu() override;
    // The wave after the one that ended, never past the stage's last: "Wave n" and "n موجة".
    void UpdatePauseMenuText(int waveNumber);
    // Shows the line in the current language.
    void UpdateLanguage();

    void DestroyStep() override;

private:
    void OnLanguageChanged(Language /*language*/) { UpdateLanguage(); }
    void ShowWave(int number);

    std::array<std::string, 2> waveTexts_;  // English, Arabic
};
