/*
 * Keeps a wave line in the pause menu: set-up shows wave 1 and subscribes to the wave ends, and
 * each end rewrites the text whether or not the menu is open.
 */
#include "hud/PVEPauseMenuScript.h"

#include <algorithm>
#include <string>

#include "common/StringExtension.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IWaveManager.h"

void PVEPauseMenuScript::InitializePauseMenu() {
    PauseMenuUIScript::InitializePauseMenu();
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->callOnWaveEnd.Add(this, &PVEPauseMenuScript::UpdatePauseMenuText);
    }
    ShowWave(1);
}

void PVEPauseMenuScript::UpdatePauseMenuText(int waveNumber) {
    const IWaveManager* waves = IWaveManager::OfMatch();
    const int total = waves != nullptr ? waves->totalWaveCount : 0;
    // With 10 waves, the end of wave 4 shows 5 and the end of wave 10 stays at 10. The inner max
    // keeps the upper bound from falling below 0, as std::clamp needs ordered bounds.
    ShowWave(std::clamp(waveNumber + 1, 0, std::max(total, 0)));
}

void PVEPauseMenuScript::ShowWave(int number) {
    if (pauseMenuWaveText) {
        const std::string n = std::to_string(number);
        pauseMenuWaveText->SetTexts("Wave " + n,
                                    n + Brackwyn::Common::StringExtension::FixRtlLetters(" موجة"));
    }
}

void PVEPauseMenuScript::Describe(engine::TypeBuilder<PVEPauseMenuScript>& type) {
    type.Base<PauseMenuUIScript>().Field("pauseMenuWaveText", &PVEPauseMenuScript::pauseMenuWaveText);
}
