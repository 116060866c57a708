#pragma once
// The wave mode's in-run interface root: the wave HUD, whose boss health bar the bosses fill, the
// count of live enemies, kept by the spawner's events, the revive and extra-life offers and the
// power-up choice screen's canvas.

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/InGameExtraLifeScreen.h"
#include "hud/InGameReviveMenuUIScript.h"
#include "hud/InGameWaveMenuUIScript.h"
#include "hud/UIManager.h"

class NewCarClass;

class PVEUIManager : public UIManager {
public:
    static void Describe(engine::TypeBuilder<PVEUIManager>& type);

    engine::Ref<InGameWaveMenuUIScript> WaveMenuScript;
    engine::Ref<InGameReviveMenuUIScript> ReviveScript;
    engine::Ref<InGameExtraLifeScreen> ExtraLifeScript;
    engine::Ref<engine::Text> enemiesRemainingText;  // optional
    engine::Ref<engine::RectTransform> powerupScreenCanvas;
    engine::Ref<engine::RectTransform> powerupScreenHolder;  // the screen's moving panel

    // Also counts the enemies as the spawner spawns and removes them.
    void InitializeUIManager() override;
    void TurnOffAllScreens() override;
    // Shows how many enemies the spawner holds; the event's car and count are not read.
    void UpdateEnemyCount(NewCarClass* enemy, int count);
    IInGameWaveMenuUIScript* WaveMenu() const override { return WaveMenuScript.Get(); }
    IInGameReviveMenuUIScript* ReviveMenu() const override { return ReviveScript.Get(); }
    IInGameExtraLifeScreen* ExtraLifeScreen() const override { return ExtraLifeScript.Get(); }
};
