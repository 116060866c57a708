/*
 * Swaps the leaderboard in for the current tab's screen and back again. Both ways of closing meet
 * in Hide: the back button raises OnHide, which reaches HideScreen while the pop-up is open, and a
 * caller changing tab uses Hide directly.
 */
#include "menus/screens/UI_Leaderboard.h"

#include "engine/content/TypeRegistry.h"
#include "menus/shell/UI_Navigation.h"
#include "menus/shell/UI_Parent.h"

namespace {

// Looked up afresh on each call, so it follows the tab that is current at that moment; null
// without a menu, a navigation or a button at that index.
UI_ScreenButton* CurrentTabButton() {
    UI_Navigation* navigation = UI_Parent::instance ? UI_Parent::instance->Navigation.Get() : nullptr;
    return navigation != nullptr ? navigation->Button(navigation->CurrentScreenIndex()) : nullptr;
}

}  // namespace

void UI_Leaderboard::StartStep() {
    if (BackButton) {
        BackButton->onClick.RemoveAllListeners();
        BackButton->onClick.AddListener([this] { OnHide.Raise(); });
    }
}

void UI_Leaderboard::ShowCurrentTab(bool shown) {
    UI_ScreenButton* button = CurrentTabButton();
    if (button != nullptr && button->RectScreen) {
        button->RectScreen->Owner().SetActive(shown);
    }
}

void UI_Leaderboard::ShowScreen() {
    if (ThisObject) {
        ThisObject->SetActive(true);
    }
    // Subscribed only while open, so raising OnHide on a closed leaderboard does not select the
    // tab button.
    OnHide.Add(this, &UI_Leaderboard::HideScreen);
    ShowCurrentTab(false);
    if (UI_ScreenButton* button = CurrentTabButton()) {
        button->UnSelect();
    }
    if (UI_Parent::instance) {
        UI_Parent::instance->ChangePattern(UI_Parent::LeaderboardPattern);
    }
}

void UI_Leaderboard::HideScreen() {
    Hide();
    if (UI_ScreenButton* button = CurrentTabButton()) {
        button->Select();
    }
}

void UI_Leaderboard::Hide() {
    if (ThisObject) {
        ThisObject->SetActive(false);
    }
    ShowCurrentTab(true);
    // When the back button closes the pop-up this runs inside OnHide's own raise, so it relies on
    // the event allowing a handler to be removed during a call.
    OnHide.Remove(this, &UI_Leaderboard::HideScreen);
}

void UI_Leaderboard::Describe(engine::TypeBuilder<UI_Leaderboard>& type) {
    type.Base<UI_SubScreen>().Field("BackButton", &UI_Leaderboard::BackButton);
}
