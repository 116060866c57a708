#pragma once
// The wave mode's HUD: one bar per round of the stage, split by dividers into the round's waves and
// shown as its round starts, the round label, and the boss health bar that bosses fill and hide.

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

class InGameWaveMenuUIScript : public IInGameWaveMenuUIScript {
public:
    static void Describe(engine::TypeBuilder<InGameWaveMenuUIScript>& type);

    std::vector<engine::Ref<WaveBarScript>> roundUIBars;  // made at the start, in round order
    engine::Ref<engine::SceneObject> roundBarParentTransform;
    engine::Ref<LocalisedText> RoundText;
    engine::Ref<engine::RectTransform> mainHolder;  // the bars' holder; its width is the bar's
    engine::Ref<engine::SceneObject> FirstWaveAnimation;
    engine::Prefab roundUIPrefab;
    engine::Prefab dividerUIPrefab;

    void InitializeWaveUI() override;
    void RoundUIInit();
    // Splits a bar into the round's waves: for w waves, w - 1 dividers, the k-th at x = W/2 - k W/w.
    void CreateDividers(engine::SceneObject& divParent, int roundNum);
    void ShowRoundBar(int roundNumber) override;
    // "Round: n/total" and the Arabic " جولة: total\n", n counted from 1.
    void UpdateRoundText(int currentRound, int totalRounds) override;
};
