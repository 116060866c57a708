#pragma once
// The wave mode's in-run interface root: the wave HUD, whose boss health bar the bosses fill, the
// count of live enemies, kept by the spawner's events, and the power-up choice screen's canvas.

#include <string>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/InGameWaveMenuUIScript.h"
#include "hud/PVEGameOverScript.h"
#include "hud/UIManager.h"

class NewCarClass;

class PVEUIManager : public UIManager {
public:
    static void Describe(engine::TypeBuilder<PVEUIManager>& type);

    engine::Ref<InGameWaveMenuUIScript> WaveMenuScript;
    engine::Ref<engine::Text> enemiesRemainingText;  // optional
    engine::Ref<engine::RectTransform> powerupScreenCanvas;
    engine::Ref<engine::RectTransform> powerupScreenHolder;  // the screen's moving panel

    // Also counts the enemies as the spawner spawns and removes them.
    void InitializeUIManager() override;
    void TurnOffAllScreens() override;
    // Shows how many enemies the spawner holds; the event's car and count are not read.
    void UpdateEnemyCount(NewCarClass* enemy, int count);
    IInGameWaveMenuUIScript* WaveMenu() const override { return WaveMenuScript.Get(); }
    // The game-over screen as the wave mode's; null when it is another.
    PVEGameOverScript* WaveGameOver() const;
    // The end pictures, the wave and the record into the wave mode's screen, then the screen.
    void ShowWaveGameOver(bool winOrLose, const std::string& endSprite, int currentWave,
                          bool highscore) override;
};
