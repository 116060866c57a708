/*
 * Runs the versus settings panel and the swap between the settings and resume buttons.
 * InitializePauseMenu puts the panel and the resume button in their hidden places. Pause and
 * Unpause then flip the match's isPaused flag, move the panel and pass the two buttons to
 * OnButtonClick in opposite order. EarlyExit, the return button's handler, logs the match so far
 * and restarts.
 */
#include "hud/versus/PVPPauseMenuScript.h"

#include "combat/cars/NewPlayerCar.h"
#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Screen.h"
#include "engine/ui/WidgetTweens.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IStageRecords.h"
#include "modes/PVPGameModeManager.h"

namespace {

constexpr engine::Vec2 kButtonOut{0.0f, 100.0f};
constexpr float kHiddenScreens = -3.0f;  // screen widths to the left

engine::RectTransform* RectOf(ButtonHelper* button) {
    return button != nullptr ? button->Owner().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// Worked out at each call from the current screen size: a width of 1920 gives x = -5760.
engine::Vec2 PVPPauseMenuScript::HiddenPosition() {
    return {kHiddenScreens * engine::Screen::Size().x, 0.0f};
}

void PVPPauseMenuScript::InitializePauseMenu() {
    PauseMenuUIScript::InitializePauseMenu();
    if (pauseMenuReturnButton) {
        // Drops the handlers already on the button, including any the base call above added, so
        // that a press runs EarlyExit alone.
        pauseMenuReturnButton->onClick.RemoveAllListeners();
        pauseMenuReturnButton->onClick.AddListener(this, &PVPPauseMenuScript::EarlyExit);
    }
    if (SettingsBtn) {
        SettingsBtn->onClick.AddListener(this, &PVPPauseMenuScript::Pause);
    }
    if (pauseMenuResumeButton) {
        if (engine::RectTransform* rect = RectOf(pauseMenuResumeButton.Get())) {
            // The same place and locked state in which OnButtonClick leaves a pressed button, so
            // the first swap can bring this one in.
            rect->anchoredPosition = kButtonOut;
        }
        pauseMenuResumeButton->SetIsInterActable(false);
    }
    if (pauseMenuHolder) {
        pauseMenuHolder->anchoredPosition = HiddenPosition();
    }
}

void PVPPauseMenuScript::Pause() {
    if (IGameManager* match = IGameManager::Instance()) {
        match->isPaused = true;
    }
    if (pauseMenuHolder) {
        engine::WidgetTweens::AnchorMove(*pauseMenuHolder, engine::Vec2{0.0f}, kSlideSeconds);
    }
    OnButtonClick(SettingsBtn.Get(), pauseMenuResumeButton.Get());
}

void PVPPauseMenuScript::Unpause() {
    if (IGameManager* match = IGameManager::Instance()) {
        match->isPaused = false;
    }
    if (pauseMenuHolder) {
        // A slide still under way would go on moving the panel after it is put back, so it is
        // stopped first. The panel leaves in one jump.
        engine::Tweens::Kill(*pauseMenuHolder);
        pauseMenuHolder->anchoredPosition = HiddenPosition();
    }
    OnButtonClick(pauseMenuResumeButton.Get(), SettingsBtn.Get());
}

void PVPPauseMenuScript::OnButtonClick(ButtonHelper* clicked, ButtonHelper* revealed) {
    engine::RectTransform* clickedRect = RectOf(clicked);
    // Without a rect to move, nothing happens at all: the pressed button is not locked and the
    // other is not revealed.
    if (clicked == nullptr || clickedRect == nullptr) {
        return;
    }
    clicked->SetIsInterActable(false);
    const engine::Ref<ButtonHelper> shown(revealed);
    engine::WidgetTweens::AnchorMove(*clickedRect, kButtonOut, kButtonSeconds).OnComplete([shown] {
        // The revealed button is checked only here, so the pressed one still drops out when there
        // is none to show.
        if (ButtonHelper* button = shown.Get()) {
            if (engine::RectTransform* rect = RectOf(button)) {
                rect->anchoredPosition = engine::Vec2{0.0f};
            }
            button->SetIsInterActable(true);
        }
    });
}

void PVPPauseMenuScript::EarlyExit() {
    IGameManager* match = IGameManager::Instance();
    const PVPGameModeManager* rules = PVPGameModeManager::OfMatch();
    IStageRecords* records = IStageRecords::Instance();
    if (rules != nullptr && records != nullptr && match != nullptr) {
        // An index outside the rows leaves row null, and the event then reports 0 kills and 0
        // deaths.
        const int user = rules->IndexOf(match->UserCar.Get());
        const UIPlayers* row = user >= 0 && static_cast<std::size_t>(user) < rules->Players.size()
                                   ? &rules->Players[user]
                                   : nullptr;
        // PlayTime is the match length less the timer: a length of 180 with 130 on the timer gives
        // 50.
        records->LogEvent("PVP_EarlyExit",
                          {{"PlayTime", static_cast<double>(rules->MatchLength - rules->ActualTimer())},
                           {"Killcount", row != nullptr ? row->PlayerKills : 0},
                           {"Deathcount", row != nullptr ? row->PlayerDeaths : 0}},
                          IStageRecords::Backend | IStageRecords::Social);
    }
    if (match != nullptr) {
        match->Restart();
    }
}

void PVPPauseMenuScript::Describe(engine::TypeBuilder<PVPPauseMenuScript>& type) {
    type.Base<PauseMenuUIScript>().Field("SettingsBtn", &PVPPauseMenuScript::SettingsBtn, engine::Required);
}
