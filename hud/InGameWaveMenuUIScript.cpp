#include "hud/InGameWaveMenuUIScript.h"

#include <cstddef>
#include <string>

#include "common/StringExtension.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/StageScriptable.h"

namespace {

const StageScriptable* CurrentStage() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->CurrentStage() : nullptr;
}

}  // namespace

void InGameWaveMenuUIScript::InitializeWaveUI() {
    RoundUIInit();
    if (mainHolder) {
        mainHolder->Owner().SetActive(false);
    }
    if (FirstWaveAnimation) {
        FirstWaveAnimation->SetActive(false);
    }
}

void InGameWaveMenuUIScript::RoundUIInit() {
    const StageScriptable* stage = CurrentStage();
    if (stage == nullptr) {
        return;
    }
    for (std::size_t round = 0; round < stage->StageRounds.size(); ++round) {
        engine::SceneObject* made = engine::Instantiate(roundUIPrefab, roundBarParentTransform.Get());
        WaveBarScript* bar = made != nullptr ? made->GetComponent<WaveBarScript>() : nullptr;
        if (bar == nullptr) {
            engine::Log::Error("The round bar template has no WaveBarScript", this);
            return;
        }
        roundUIBars.emplace_back(bar);
        bar->FillImage->SetFillAmount(0.0f);
        bar->FillImage->color = stage->StageRounds[round].roundColor;
        bar->ShadowImage->color = stage->StageRounds[round].roundShadowColor;
        CreateDividers(*bar->DividerHolder, static_cast<int>(round));
        made->SetActive(false);
    }
}

void InGameWaveMenuUIScript::CreateDividers(engine::SceneObject& divParent, int roundNum) {
    const StageScriptable* stage = CurrentStage();
    if (stage == nullptr || roundNum < 0 || static_cast<std::size_t>(roundNum) >= stage->StageRounds.size()) {
        return;
    }
    const int waves = static_cast<int>(stage->StageRounds[static_cast<std::size_t>(roundNum)].waves.size());
    const float width = mainHolder ? mainHolder->Size().x : 0.0f;
    for (int k = 1; k < waves; ++k) {
        engine::SceneObject* divider = engine::Instantiate(dividerUIPrefab, &divParent);
        if (auto* rect = divider != nullptr ? divider->GetComponent<engine::RectTransform>() : nullptr) {
            rect->anchoredPosition = {
                width / 2.0f - static_cast<float>(k) * width / static_cast<float>(waves), 0.0f};
        }
        if (divider != nullptr) {
            divider->SetActive(true);
        }
    }
}

void InGameWaveMenuUIScript::ShowRoundBar(int roundNumber) {
    const auto bar = [this](int index) -> WaveBarScript* {
        const bool inList = index >= 0 && static_cast<std::size_t>(index) < roundUIBars.size();
        return inList ? roundUIBars[static_cast<std::size_t>(index)].Get() : nullptr;
    };
    if (WaveBarScript* previous = bar(roundNumber - 1); previous != nullptr && previous->DividerHolder) {
        previous->DividerHolder->SetActive(false);
    }
    if (WaveBarScript* current = bar(roundNumber)) {
        current->Owner().SetActive(true);
    }
}

void InGameWaveMenuUIScript::UpdateRoundText(int currentRound, int totalRounds) {
    if (!RoundText) {
        return;
    }
    const std::string round = std::to_string(currentRound + 1);
    const std::string total = std::to_string(totalRounds);
    RoundText->SetTexts("Round: " + round + "/" + total,
                        Brackwyn::Common::StringExtension::FixRtlLetters(" جولة: " + total + "\\" + round));
}

void InGameWaveMenuUIScript::Describe(engine::TypeBuilder<InGameWaveMenuUIScript>& type) {
    type.Base<IInGameWaveMenuUIScript>()
        .Field("roundBarParentTransform", &InGameWaveMenuUIScript::roundBarParentTransform)
        .Field("RoundText", &InGameWaveMenuUIScript::RoundText)
        .Field("mainHolder", &InGameWaveMenuUIScript::mainHolder)
        .Field("FirstWaveAnimation", &InGameWaveMenuUIScript::FirstWaveAnimation)
        .Field("roundUIPrefab", &InGameWaveMenuUIScript::roundUIPrefab)
        .Field("dividerUIPrefab", &InGameWaveMenuUIScript::dividerUIPrefab);
}
