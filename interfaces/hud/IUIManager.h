#pragma once
// What lower code reaches of the in-run interface root (hud/UIManager.h), which the match manager holds.

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "interfaces/hud/IEnemyMarkerScript.h"
#include "interfaces/hud/IInGameControlsUIScript.h"
#include "interfaces/hud/IInGameWaveMenuUIScript.h"
#include "interfaces/hud/IInRunScreens.h"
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
    // Whether the game-over screen is there with its canvas.
    virtual bool HasGameOverCanvas() const { return false; }
    // The wave mode's game over: the screen's end pictures, the wave the run reached and whether it
    // beat the stage's best, then the screen with the result.
    virtual void ShowWaveGameOver(bool winOrLose, const std::string& /*endSprite*/, int /*currentWave*/,
                                  bool /*highscore*/) {
        ShowGameOver(winOrLose);
    }

    // The wave mode's HUD; null in the interfaces of other matches.
    virtual IInGameWaveMenuUIScript* WaveMenu() const { return nullptr; }
    // The pause menu; null in an interface without one.
    virtual IPauseMenuUIScript* PauseMenu() const { return nullptr; }
    // The wave mode's modal screens; null where the interface has none.
    virtual IInGameReviveMenuUIScript* ReviveMenu() const { return nullptr; }
    virtual IInGameExtraLifeScreen* ExtraLifeScreen() const { return nullptr; }
    virtual IInGameGarageUIScript* GarageStore() const { return nullptr; }

    // Whether the on-screen controls' canvas shows.
    virtual bool GameCanvasActive() const { return false; }
    // Fades the in-run interface's layer to `alpha` over `seconds` of game time and then runs `done`;
    // an interface with nothing to fade runs it at once.
    virtual void FadeInGameUI(float /*alpha*/, float /*seconds*/, std::function<void()> done) {
        if (done) {
            done();
        }
    }
    // Shows or hides the shoot-and-drive controls.
    virtual void ShowShootAndDriveControls(bool /*show*/) {}
    // Opens the power-up choice of a level-up, run on `host`; the pick clears the wave rules'
    // leveling. False when the interface has no choice to offer, so that nothing is pending.
    virtual bool InitialPowerupMenuAnimation(engine::Component& /*host*/) { return false; }
};

inline IUIManager::~IUIManager() = default;
