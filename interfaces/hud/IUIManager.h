#pragma once
// What lower code reaches of the in-run interface root (hud/UIManager.h), which the match manager holds.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "interfaces/hud/IEnemyMarkerScript.h"
#include "interfaces/hud/IInGameControlsUIScript.h"
#include "interfaces/hud/IInGameWaveMenuUIScript.h"
#include "interfaces/hud/IPauseMenuUIScript.h"

class IUIManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IUIManager>& type);

    ~IUIManager() override = 0;

    // The in-run interface root of the running match; null outside a match, or when it has none.
    static IUIManager* OfMatch();

    // The markers of the live cars, index-parallel to the spawn manager's car list: a car appends its
    // own when it takes one, and the spawner removes both together.
    std::vector<engine::Ref<IEnemyMarkerScript>> enemyMarkers;
    engine::Ref<engine::Canvas> EnemyMarkerCanvas;            // where returned power-up icons are parked
    engine::Ref<engine::RectTransform> EnemyMarkerTransform;  // the area that holds the markers
    engine::Ref<IInGameControlsUIScript> GameControlsScript;
    bool initializedCanvases = false;  // the warm-up has finished; the match waits for it
    bool ShowingAScreen = false;       // a modal screen is open, so that pausing is refused

    // The warm-up, a sequence the match manager runs while the scene loads: the canvases one by one.
    virtual engine::Sequence InitializeScalers() = 0;
    // The match's start, once the user's car and its input are set up.
    virtual void InitializeUIManager() = 0;
    // Shows or hides the on-screen controls.
    virtual void ControlGameCanvas(bool val) = 0;

    // Shows the match's game-over screen with its result, when the interface has one.
    virtual void ShowGameOver(bool /*winOrLose*/) {}

    // The wave mode's HUD; null in the interfaces of other matches.
    virtual IInGameWaveMenuUIScript* WaveMenu() const { return nullptr; }
    // The pause menu; null in an interface without one.
    virtual IPauseMenuUIScript* PauseMenu() const { return nullptr; }
};

inline IUIManager::~IUIManager() = default;
