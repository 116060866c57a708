/*
 * Defines the loop's steps as constants and answers, from the live state of the game, whether a
 * step is over and what it still waits for. Of() hands out one of two fixed sequences, Finished()
 * maps a step's kind to a check of the active scene, the game over screen or the transaction
 * queue, and Awaited() describes that same state in words. Nothing is remembered between calls, so
 * the order of the steps matters: a check can hold too early if the step before it has not moved
 * the game on.
 */
#include "app/LoopSteps.h"

#include <array>

#include "engine/core/Engine.h"
#include "hud/InGameGameOverUIScript.h"
#include "interfaces/modes/IWaveManager.h"
#include "menus/startup/SplashScreen.h"
#include "online/auth/Authentication.h"
#include "platform/prefs/Preferences.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace {

using Kind = LoopStep::Kind;

// These are compared with the active scene's name, so they must match the names in the content
// exactly; a renamed scene leaves its steps waiting until their bounds.
constexpr std::string_view kMenuScene = "MainMenu";
constexpr std::string_view kWaveScene = "GameScene";
constexpr std::string_view kTutorialScene = "TutorialScene";

// The bounds leave room over what the shipped first stage takes on the autopilot. The start-up's
// covers the loading loop's forty one-second polls, so that a start-up that gives up shows its
// prompt before the bound names it.
constexpr LoopStep kStartUp{Kind::StartUp, "start-up", 45.0};
constexpr LoopStep kHome{Kind::Home, "home", 30.0};
constexpr LoopStep kTutorial{Kind::Tutorial, "tutorial match", 900.0};
constexpr LoopStep kMatch{Kind::Match, "match", 1800.0};
constexpr LoopStep kGameOver{Kind::GameOver, "game over", 60.0};
constexpr LoopStep kRunApplied{Kind::RunApplied, "run applied", 30.0};
constexpr LoopStep kLeave{Kind::Leave, "leaving the match", 60.0};

// Static storage keeps the spans from Of() and the step from Leave() valid for the whole process.
// The bounds here add up to 1965 s: 45, 30, 1800, 60 and 30.
constexpr std::array kReturningPlayer{kStartUp, kHome, kMatch, kGameOver, kRunApplied};
// Home comes twice because the tutorial match ends in the menu and play has to be pressed again.
// The tutorial step waits for the menu, so it must follow a Home step that has left it.
constexpr std::array kNewPlayer{kStartUp, kHome, kTutorial, kHome, kMatch, kGameOver, kRunApplied};

const std::string& ActiveScene() {
    return engine::Engine::Get().ActiveScene().Name();
}

// An authenticated account is not enough: the local player must be there too, or the home screen
// would be taken up without a profile.
bool SignedIn() {
    return Brackwyn::Authentication::Authentication::IsAuthenticated() &&
           VXH::VXHProfile::LocalPlayer() != nullptr;
}

// The wave match's game over screen, once it shows.
bool GameOverShows() {
    const IWaveManager* waves = IWaveManager::OfMatch();
    if (waves == nullptr || !waves->isGameOver) {
        return false;
    }
    for (const InGameGameOverUIScript* screen :
         engine::Engine::Get().FindAllActive<InGameGameOverUIScript>()) {
        // An active screen script may still have its canvas hidden, by itself or by a parent, so
        // the canvas decides.
        if (screen->gameOverCanvas && screen->gameOverCanvas->Owner().ActiveInHierarchy()) {
            return true;
        }
    }
    return false;
}

bool QueueApplied() {
    const VXH::TransactionManager& queue = VXH::TransactionManager::Instance();
    // An empty queue alone does not prove that the run was applied: it may still be open, in
    // flight or set aside under its own key. The stored profile is read right after this step, so
    // all four must be clear.
    return queue.Transactions.empty() && !queue.CurrentStageTransaction && !queue.IsSending() &&
           platform::Preferences::Device().GetString(VXH::TransactionManager::kSetAsideKey).empty();
}

std::string OnScene() {
    return "on the scene " + ActiveScene();
}

// The start-up's prompt on screen, as its title and button.
std::string StartUpScreen() {
    const SplashScreen* splash = engine::Engine::Get().FindFirstActive<SplashScreen>();
    // With no prompt to quote, the text gives the scene and the sign-in, the two things the
    // start-up step checks.
    if (splash == nullptr || !splash->Feedback.IsOnScreen()) {
        return OnScene() + (SignedIn() ? ", signed in" : ", not signed in");
    }
    const ScreenFeedback& prompt = splash->Feedback;
    return "a prompt \"" + (prompt.TitleText ? prompt.TitleText->text : std::string()) +
           "\" with the button \"" + (prompt.ButtonText ? prompt.ButtonText->text : std::string()) + "\"";
}

// Where the running match's run stands.
std::string RunState() {
    const IWaveManager* waves = IWaveManager::OfMatch();
    if (waves == nullptr) {
        return "no match runs " + OnScene();
    }
    // A pending pick is named first, even while a wave is active: wave 4 of 20 with both flags set
    // reads "the run at wave 4 of 20, a level-up pick pending".
    const char* state = waves->leveling     ? ", a level-up pick pending"
                        : waves->waveActive ? ", a wave running"
                                            : ", between waves";
    return "the run at wave " + std::to_string(waves->actualCurrentWaveNumber) + " of " +
           std::to_string(waves->totalWaveCount) + state;
}

// Follows the conditions of QueueApplied() one by one, so the line shows which of them held the
// step up; a condition added there belongs here too.
std::string QueueState() {
    const VXH::TransactionManager& queue = VXH::TransactionManager::Instance();
    std::string state = std::to_string(queue.Transactions.size()) + " transaction(s) queued";
    if (queue.CurrentStageTransaction) {
        state += ", a run not finished";
    }
    if (queue.IsSending()) {
        state += ", a send in flight";
    }
    if (!platform::Preferences::Device().GetString(VXH::TransactionManager::kSetAsideKey).empty()) {
        state += ", transactions set aside";
    }
    return state;
}

}  // namespace

std::span<const LoopStep> LoopStep::Of(bool newPlayer) {
    if (newPlayer) {
        return kNewPlayer;
    }
    return kReturningPlayer;
}

const LoopStep& LoopStep::Leave() {
    return kLeave;
}

bool LoopStep::Finished() const {
    switch (kind) {
        case Kind::StartUp:
            return ActiveScene() == kMenuScene && SignedIn();
        case Kind::Home:
            // Either scene ends the step, so one Home step serves both the play that leads to the
            // tutorial and the one that leads to the wave match.
            return ActiveScene() == kWaveScene || ActiveScene() == kTutorialScene;
        case Kind::Tutorial:
        case Kind::GameOver:
        case Kind::Leave:
            return ActiveScene() == kMenuScene;
        case Kind::Match:
            return GameOverShows();
        case Kind::RunApplied:
            return QueueApplied();
    }
    return false;
}

// Reads the game as it is at the call, so it has to be asked before the engine ticks on or goes
// away.
std::string LoopStep::Awaited() const {
    switch (kind) {
        case Kind::StartUp:
            return "the menu with the player signed in; the game shows " + StartUpScreen();
        case Kind::Home:
            return "a match's scene after the play button; still " + OnScene();
        case Kind::Tutorial:
            return "the menu after the tutorial match; " + RunState();
        case Kind::Match:
            return "the game over; " + RunState();
        case Kind::GameOver:
            return "the menu after the game over's return; still " + OnScene();
        case Kind::RunApplied:
            return "the device's queue applied by the backend; " + QueueState();
        case Kind::Leave:
            return "the menu after the pause menu's return; still " + OnScene();
    }
    return {};
}
