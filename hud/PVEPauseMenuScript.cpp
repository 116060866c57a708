#include "hud/PVEPauseMenuScript.h"

#include <algorithm>

#include "common/StringExtension.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IWaveManager.h"

void PVEPauseMenuScript::InitializePauseMenu() {
    PauseMenuUIScript::InitializePauseMenu();
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->callOnWaveEnd.Add(this, &PVEPauseMenuScript::UpdatePauseMenuText);
    }
    ILanguageSelector::OnLanguageChanged().Add(this, &PVEPauseMenuScript::OnLanguageChanged);
    ShowWave(1);
}

void PVEPauseMenuScript::UpdatePauseMenuText(int waveNumber) {
    const IWaveManager* waves = IWaveManager::OfMatch();
    const int total = waves != nullptr ? waves->totalWaveCount : 0;
    ShowWave(std::clamp(waveNumber + 1, 0, std::max(total, 0)));
}

void PVEPauseMenuScript::ShowWave(int number) {
    const std::string n = std::to_string(number);
    waveTexts_ = {"Wave " + n, n + Brackwyn::Common::StringExtension::FixRtlLetters(" موجة")};
    UpdateLanguage();
}

void PVEPauseMenuScript::UpdateLanguage() {
    if (pauseMenuWaveText) {
        pauseMenuWaveText->text =
            waveTexts_[ILanguageSelector::CurrentLanguage() == Language::Arabic ? 1 : 0];
    }
}

void PVEPauseMenuScript::DestroyStep() {
    ILanguageSelector::OnLanguageChanged().Remove(this, &PVEPauseMenuScript::OnLanguageChanged);
}

void PVEPauseMenuScript::Describe(engine::TypeBuilder<PVEPauseMenuScript>& type) {
    type.Base<PauseMenuUIScript>()
        .Field("pauseMenuWaveText", &PVEPauseMenuScript::pauseMenuWaveText)
        .Field("currentPowerupHolder", &PVEPauseMenuScript::currentPowerupHolder)
        .Field("powerupIconPrefab", &PVEPauseMenuScript::powerupIconPrefab);
}
