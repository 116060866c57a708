#pragma once
// The wave mode's in-run interface root, with the wave HUD whose boss health bar the bosses fill.

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "hud/InGameWaveMenuUIScript.h"
#include "hud/UIManager.h"

class PVEUIManager : public UIManager {
public:
    static void Describe(engine::TypeBuilder<PVEUIManager>& type);

    engine::Ref<InGameWaveMenuUIScript> WaveMenuScript;

    IInGameWaveMenuUIScript* WaveMenu() const override { return WaveMenuScript.Get(); }
};
