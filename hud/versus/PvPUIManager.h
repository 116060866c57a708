#pragma once
// The versus match's in-run interface root: the score panel with the match timer and the live
// ranking, the respawn panel with its countdown while the user's car is dead, the intro line that
// opens the match, and the off-screen markers of the three opponents. The scoreboard rows are the
// versus rules'; the panels show them, card i showing row i.
//
// Cards are ranked by kills, highest first, equal kills keeping the order given, and take sibling
// positions after the other children of their parents: 0 in the score panel, 1 in the result, 2 in
// the respawn panel.
//
// The user's car has no marker, so marker i belongs to car i + 1. A dead opponent's marker goes at
// once, wherever the car is, and comes back when the car, alive again, is off screen.

#include <string>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/UIManager.h"
#include "hud/versus/PvPPlayerCard.h"
#include "interfaces/hud/IPvPUIManager.h"
#include "modes/versus/UIPlayers.h"

class NewPlayerCar;
class PVPPauseMenuScript;

// The score panel: the live ranking and the match timer.
struct ScoreScreen {
    static void Describe(engine::TypeBuilder<ScoreScreen>& type);

    engine::Ref<engine::SceneObject> ScreenBase;
    std::vector<engine::Ref<PvPPlayerCard>> PlayerScores;  // card i shows row i
    engine::Ref<engine::CanvasGroup> ScoreHolderCanvas;    // hidden while the respawn panel shows
    engine::Ref<engine::RectTransform> ScoreHolder;
    engine::Ref<engine::Text> Timer;
};

// The panel that counts the user's dead car back in.
struct RespawnScreen {
    static void Describe(engine::TypeBuilder<RespawnScreen>& type);

    engine::Ref<engine::SceneObject> ScreenBase;
    std::vector<engine::Ref<PvPPlayerCard>> Players;  // card i shows row i; no more cards than rows
    engine::Ref<engine::Text> TimerUntilRespawn;
    bool IsActive = false;      // the countdown runs
    engine::Event<> OnRespawn;  // the panel closed

    void InitializeRespawnScreen() {}
    // Each card takes its row's name, level, kills and deaths.
    void ApplyPlayers(const std::vector<UIPlayers>& rows);
    // The countdown, read off the car's respawn timer each frame; the panel closes 0.5 s of game time
    // after it runs out. Run by the root.
    engine::Sequence ShowScreen(engine::Ref<NewPlayerCar> car, engine::Ref<UIManager> root,
                                engine::Ref<engine::CanvasGroup> scoreCards);
};

class PvPUIManager : public UIManager, public IPvPUIManager {
public:
    static void Describe(engine::TypeBuilder<PvPUIManager>& type);

    static constexpr int kScoreOffset = 0;
    static constexpr int kResultOffset = 1;
    static constexpr int kRespawnOffset = 2;

    ::ScoreScreen ScoreScreen;
    ::RespawnScreen RespawnScreen;
    std::vector<engine::Ref<PvPPlayerCard>> _tempPlayers;  // the cards last ranked
    std::vector<std::string> EnglishIntros;
    std::vector<std::string> ArabicIntros;
    engine::Ref<engine::SceneObject> PVPIntroUI;  // showing it plays the intro
    engine::Ref<engine::Text> IntroText;

    // The versus interface of the running match; null outside a versus match.
    static PvPUIManager* OfMatch();

    PVPPauseMenuScript* VersusPauseMenu() const;
    // The versus rules' scoreboard; empty outside a versus match.
    const std::vector<UIPlayers>& Rows() const;

    void InitializeUIManager() override;
    void TurnOffAllScreens() override;
    void DrawMarkers() override;

    // The cards carry their names and colours from the layout; the rules keep the row.
    void InitUIPlayer(int index, const std::string& name, int level) override;
    void UpdateKill(int index) override;
    // Nothing on screen shows deaths until the result.
    void UpdateDeath(int /*index*/) override {}
    void ShowRespawn(NewPlayerCar& car) override;
    void UpdateTimer(const std::string& text) override;
    void SetTimerAlpha(float alpha) override;
    void FadeTimer(float alpha, float seconds, std::function<void()> done) override;
    void PlayPVPIntro() override;
    void SortRanks(const std::vector<engine::Ref<PvPPlayerCard>>& cards, int offset);

private:
    engine::SequenceHandle respawnCountdown_;
};
