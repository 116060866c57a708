/*
 * Drives the versus panels from the scoreboard rows that the rules hold. A kill updates its score
 * card and then ranks the cards again, and the respawn cards too while that countdown runs.
 * ShowRespawn fills the respawn panel, hides the score cards and starts ShowScreen as a sequence,
 * which closes the panel and brings the score cards back. Every ranking goes through SortRanks,
 * which needs the cards' Kills to be up to date first.
 */
#include "hud/versus/PvPUIManager.h"

#include <algorithm>
#include <utility>

#include "combat/cars/NewPlayerCar.h"
#include "common/Extensions.h"
#include "common/StringExtension.h"
#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/versus/PVPPauseMenuScript.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/PVPGameModeManager.h"

namespace {

constexpr float kRespawnCloseSeconds = 0.5f;

bool Arabic() {
    return ILanguageSelector::CurrentLanguage() == Language::Arabic;
}

void SetAlpha(engine::CanvasGroup* group, float alpha) {
    if (group != nullptr) {
        group->SetAlpha(alpha);
    }
}

void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

std::string RespawnText(float secondsLeft) {
    const std::string seconds = Brackwyn::Common::Extensions::FloatToTimerInSeconds(secondsLeft);
    // The seconds are joined in first, so FixRtlLetters gets the whole line.
    return Arabic() ? Brackwyn::Common::StringExtension::FixRtlLetters("سيتم احيائك بعد" + seconds + "...")
                    : "Respawning in: " + seconds;
}

}  // namespace

void RespawnScreen::ApplyPlayers(const std::vector<UIPlayers>& rows) {
    PvPPlayerCard::FillFromRows(Players, rows);
}

engine::Sequence RespawnScreen::ShowScreen(engine::Ref<NewPlayerCar> car, engine::Ref<UIManager> root,
                                           engine::Ref<engine::CanvasGroup> scoreCards) {
    SetActive(ScreenBase.Get(), true);
    IsActive = true;
    while (IsActive) {
        const NewPlayerCar* respawning = car.Get();
        // A missing car reads as no time left, so the countdown ends instead of waiting for ever.
        const float left = respawning != nullptr ? respawning->RespawnTimer : 0.0f;
        if (TimerUntilRespawn) {
            TimerUntilRespawn->text = RespawnText(left);
        }
        if (left <= 0.0f) {
            // Cleared before the closing wait: kills scored while the panel closes no longer
            // refresh its cards, because UpdateKill checks this flag.
            IsActive = false;
            break;
        }
        co_await engine::NextFrame();
    }
    co_await engine::WaitSeconds(kRespawnCloseSeconds);
    SetActive(ScreenBase.Get(), false);
    if (UIManager* shown = root.Get()) {
        shown->ControlGameCanvas(true);
    }
    // Undoes the hiding done by ShowRespawn. OnRespawn comes last, after the panel is down and the
    // score cards are back.
    SetAlpha(scoreCards.Get(), 1.0f);
    OnRespawn.Raise();
}

PvPUIManager* PvPUIManager::OfMatch() {
    return dynamic_cast<PvPUIManager*>(IUIManager::OfMatch());
}

PVPPauseMenuScript* PvPUIManager::VersusPauseMenu() const {
    return dynamic_cast<PVPPauseMenuScript*>(PauseMenuScript.Get());
}

const std::vector<UIPlayers>& PvPUIManager::Rows() const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<UIPlayers> none;
    const PVPGameModeManager* rules = PVPGameModeManager::OfMatch();
    return rules != nullptr ? rules->Players : none;
}

void PvPUIManager::InitializeUIManager() {
    UIManager::InitializeUIManager();
    SetActive(ScoreScreen.ScreenBase.Get(), true);
    const IGameStatics* statics = IGameStatics::Instance();
    // While Recording is set, the pause canvas and the score cards are hidden through alpha alone,
    // with no object switched off here.
    if (statics != nullptr && statics->Recording) {
        if (PauseMenuScript && PauseMenuScript->pauseCanvas) {
            SetAlpha(PauseMenuScript->pauseCanvas->Owner().GetComponent<engine::CanvasGroup>(), 0.0f);
        }
        SetAlpha(ScoreScreen.ScoreHolderCanvas.Get(), 0.0f);
    }
}

// The settings button lives on the settings panel's canvas, which therefore stays up.
void PvPUIManager::TurnOffAllScreens() {
    UIManager::TurnOffAllScreens();
    if (PauseMenuScript && PauseMenuScript->pauseCanvas) {
        // Comes after the base call, so the canvas ends up active whatever that call switched off.
        PauseMenuScript->pauseCanvas->Owner().SetActive(true);
    }
    SetActive(RespawnScreen.ScreenBase.Get(), false);
    SetActive(ScoreScreen.ScreenBase.Get(), false);
}

void PvPUIManager::DrawMarkers() {
    // The 1 is the step from marker to car: marker 0 stands for car 1, since the user's car has
    // none.
    PlaceMarkers(1, true);
}

void PvPUIManager::InitUIPlayer(int /*index*/, const std::string& /*name*/, int /*level*/) {}

void PvPUIManager::UpdateKill(int index) {
    const std::vector<UIPlayers>& rows = Rows();
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) {
        return;
    }
    const std::size_t row = static_cast<std::size_t>(index);
    if (row < ScoreScreen.PlayerScores.size()) {
        if (PvPPlayerCard* card = ScoreScreen.PlayerScores[row].Get()) {
            // The card's Kills must be current before SortRanks below reads them.
            card->UpdateKill(rows[row].PlayerKills);
        }
    }
    SortRanks(ScoreScreen.PlayerScores, kScoreOffset);
    if (RespawnScreen.IsActive) {
        // The respawn cards were filled when the panel opened, so they take the rows again before
        // being ranked.
        RespawnScreen.ApplyPlayers(rows);
        SortRanks(RespawnScreen.Players, kRespawnOffset);
    }
}

void PvPUIManager::ShowRespawn(NewPlayerCar& car) {
    RespawnScreen.ApplyPlayers(Rows());
    SortRanks(RespawnScreen.Players, kRespawnOffset);
    // Stays hidden until ShowScreen finishes. A countdown stopped below never reaches the line
    // that restores the alpha, so the new one does it.
    SetAlpha(ScoreScreen.ScoreHolderCanvas.Get(), 0.0f);
    // A countdown still closing its panel would hide the new one.
    StopSequence(respawnCountdown_);
    respawnCountdown_ = StartSequence(RespawnScreen.ShowScreen(
        engine::Ref<NewPlayerCar>(car), engine::Ref<UIManager>(this), ScoreScreen.ScoreHolderCanvas));
}

void PvPUIManager::UpdateTimer(const std::string& text) {
    if (ScoreScreen.Timer) {
        ScoreScreen.Timer->text = text;
    }
}

void PvPUIManager::SetTimerAlpha(float alpha) {
    if (engine::Text* timer = ScoreScreen.Timer.Get()) {
        // A fade still running would overwrite the alpha set here.
        engine::Tweens::Kill(*timer);
        timer->color.a = alpha;
    }
}

void PvPUIManager::FadeTimer(float alpha, float seconds, std::function<void()> done) {
    engine::Text* timer = ScoreScreen.Timer.Get();
    if (timer == nullptr) {
        // With no timer to fade, done still runs, and at once, so whatever it continues is not
        // held up.
        if (done) {
            done();
        }
        return;
    }
    engine::Tweens::Kill(*timer);
    engine::Tween fade = engine::WidgetTweens::Fade(*timer, alpha, seconds);
    if (done) {
        fade.OnComplete(std::move(done));
    }
}

void PvPUIManager::PlayPVPIntro() {
    const std::vector<std::string>& lines = Arabic() ? ArabicIntros : EnglishIntros;
    // An empty list has no line to draw, so the text stays as it was and the intro still shows.
    if (IntroText && !lines.empty()) {
        const std::string& line = lines[static_cast<std::size_t>(
            IGameStatics::GameplayRandom().Next(0, static_cast<int>(lines.size())))];
        IntroText->text = Arabic() ? Brackwyn::Common::StringExtension::FixRtlLetters(line) : line;
    }
    // Comes last because showing the object plays the intro, and the line has to be in place by
    // then.
    SetActive(PVPIntroUI.Get(), true);
}

// The list passed in keeps its order, so card i still matches row i; only ranks and sibling places
// change. Kills of 1, 4, 4, 0 with offset 2 put cards 1, 2, 0, 3 at siblings 2, 3, 4, 5. Each call
// overwrites _tempPlayers, whichever panel is ranked.
void PvPUIManager::SortRanks(const std::vector<engine::Ref<PvPPlayerCard>>& cards, int offset) {
    _tempPlayers = PvPPlayerCard::RankedByKills(cards);
    for (std::size_t i = 0; i < _tempPlayers.size(); ++i) {
        // A null card is skipped but still uses up its rank.
        if (PvPPlayerCard* card = _tempPlayers[i].Get()) {
            card->ShowRank(static_cast<int>(i));
            card->Owner().SetSiblingIndex(i + static_cast<std::size_t>(offset));
        }
    }
}

void ScoreScreen::Describe(engine::TypeBuilder<::ScoreScreen>& type) {
    type.Field("ScreenBase", &ScoreScreen::ScreenBase, engine::Required)
        .Field("PlayerScores", &ScoreScreen::PlayerScores)
        .Field("ScoreHolderCanvas", &ScoreScreen::ScoreHolderCanvas, engine::Required)
        .Field("ScoreHolder", &ScoreScreen::ScoreHolder)
        .Field("Timer", &ScoreScreen::Timer, engine::Required);
}

void RespawnScreen::Describe(engine::TypeBuilder<::RespawnScreen>& type) {
    type.Field("ScreenBase", &RespawnScreen::ScreenBase, engine::Required)
        .Field("Players", &RespawnScreen::Players)
        .Field("TimerUntilRespawn", &RespawnScreen::TimerUntilRespawn, engine::Required);
}

// Within this class ScoreScreen and RespawnScreen name the members, which hide the structs of the
// same names; the types need a leading :: there.
void PvPUIManager::Describe(engine::TypeBuilder<PvPUIManager>& type) {
    type.Base<UIManager>()
        .Field("ScoreScreen", &PvPUIManager::ScoreScreen)
        .Field("RespawnScreen", &PvPUIManager::RespawnScreen)
        .Field("EnglishIntros", &PvPUIManager::EnglishIntros, engine::Required)
        .Field("ArabicIntros", &PvPUIManager::ArabicIntros, engine::Required)
        .Field("PVPIntroUI", &PvPUIManager::PVPIntroUI, engine::Required)
        .Field("IntroText", &PvPUIManager::IntroText, engine::Required);
}
