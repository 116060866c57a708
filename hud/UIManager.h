#pragma once
// The root of a match scene's in-run interface, which the match manager finds on its interface object
// and holds. It warms the interface's canvases up one by one while the scene loads, starts the screens
// and the controls with the match, runs the frame-rate text and the Space key that fires the special
// on the match's frame event, places the off-screen enemy markers on its physics event, shows the one
// overlay message line of the match, and keeps what the other in-run pieces reach through it: the
// markers and their area, the controls panel, the screens and the hidden extra layer.
//
// Overlay messages fade in over 0.5 s and out over 0.5 s 3 s later ("DisableShowOverLayedText", a
// delayed call). A message that comes while one is shown fades that one out over 0.25 s first. All of
// it runs on game time, so a message holds still while the game is paused.
//
// Markers: an enemy is on screen while its viewport point lies strictly inside 0.1 to 0.9 on both axes
// (and in front of the camera). Crossing onto the screen hides its marker through the marker's
// animator and raises the match's onEnteredScreen; crossing off (also a fresh marker that was never
// shown) shows it and raises onExitedScreen, each once a crossing. Off screen, the marker slides along
// the marker area's border, 0.75 marker widths in, toward the enemy's direction from the user's car
// seen from above: ahead of the world's forward axis at the top, to its right at the right.

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "interfaces/hud/IUIManager.h"

class InGameControlsUIScript;
class InGameGameOverUIScript;
class PauseMenuUIScript;

class UIManager : public virtual IUIManager {
public:
    static void Describe(engine::TypeBuilder<UIManager>& type);

    std::vector<engine::Ref<engine::Canvas>> canvasList;  // switched on one by one by the warm-up
    // Icons of the wave-mode game-over reward list.
    std::string GoldCurrencySprite;
    std::string GemCurrencySprite;
    std::string XPSprite;
    std::string LevelUnlockSprite;
    std::string LevelUpSprite;
    engine::Ref<engine::CanvasGroup> ExtraOverlayCanvasGroup;  // the overlay message layer
    engine::Ref<engine::Text> ExtraOverlayedText;
    engine::Ref<engine::SceneObject> PauseMenuObject;
    engine::Ref<PauseMenuUIScript> PauseMenuScript;  // found on PauseMenuObject
    engine::Ref<engine::SceneObject> GameOverMenuObject;
    engine::Ref<InGameGameOverUIScript> GameOverScript;  // found on GameOverMenuObject
    engine::Ref<engine::Text> VersionText;
    engine::Ref<engine::SceneObject> SecretExtraStuff;  // the hidden extra layer the tap counter reveals
    engine::Prefab enemyMarkerPrefab;  // the off-screen marker, made under EnemyMarkerTransform
    engine::Ref<engine::Text> FPSText;
    int m_frameCounter = 0;
    float m_timeCounter = 0.0f;  // real seconds of the frame-rate window so far
    float m_lastFramerate = 0.0f;
    float m_refreshTime = 0.5f;  // real seconds of one window
    float screenRadius = 0.0f;   // the marker area's diagonal, taken at the end of the warm-up

    // The root the running match manager holds; null outside a match.
    static UIManager* OfMatch();

    // The warm-up, a sequence the match manager runs: the screens' components found, each canvas
    // switched on 0.1 s of game time after the one before, the screens hidden, the version shown.
    engine::Sequence InitializeScalers() override;
    virtual void InitializeComponents();
    // The match's start: the controls shown and started, the pause menu set up, and the three handlers
    // on the match manager's events.
    void InitializeUIManager() override;
    virtual void TurnOffAllScreens();
    virtual void DrawMarkers();
    // Shown, the controls take the ready animation from the user's car's special charge.
    void ControlGameCanvas(bool val) override;
    // Through the game-over screen, when the interface has one with its canvas.
    void ShowGameOver(bool winOrLose) override;
    bool HasGameOverCanvas() const override;
    IPauseMenuUIScript* PauseMenu() const override;
    // The controls' InGameUI group, on game time; one fade at a time, the newer replacing the older.
    void FadeInGameUI(float alpha, float seconds, std::function<void()> done) override;
    void ShowShootAndDriveControls(bool show) override;
    // Hidden shoot-and-drive controls come back from transparent and fade in over 0.5 s.
    void RevealShootAndDriveControls();
    // The controls panel as its own type; null when the interface has none.
    InGameControlsUIScript* ControlsPanel() const;

    void ShowOverLayedText(const std::string& text);
    void DisableShowOverLayedText();

    void UIManagerUpdate();
    void UIManagerFixedUpdate();
    void UIManagerLateUpdate() {}
    // Frames over real time, every half second of real time, so that a pause does not spoil it.
    void FramesPerSecond();

protected:
    // Marker i belongs to the car at index i + `firstCar` of the spawner's car list. With
    // `hideDeadCars`, a dead car's marker is put away as if the car were on screen.
    void PlaceMarkers(std::size_t firstCar, bool hideDeadCars);

private:
    bool reportedMarkerMismatch_ = false;
};
