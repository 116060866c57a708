/*
 * Opens the stage selection over the home tab and closes it after its exit animation. ShowMaps
 * arms the header's back button with HideScreen, which starts the animation, raises the input
 * blocker and leaves the rest to a timed sequence.
 */
#include "menus/screens/UI_MapsScreen.h"

#include "engine/content/TypeRegistry.h"
#include "menus/home/UI_HomeScreen.h"
#include "menus/shell/UI_Navigation.h"
#include "menus/shell/UI_Parent.h"

namespace {

UI_Navigation* Navigation() {
    return UI_Parent::instance ? UI_Parent::instance->Navigation.Get() : nullptr;
}

// The home tab comes back only while it is the current tab: a tab picked meanwhile has taken its place.
void ShowHome(bool shown) {
    const UI_Navigation* navigation = Navigation();
    // Only showing is conditional; hiding goes through whichever tab is current.
    if (shown && navigation != nullptr && navigation->CurrentScreenIndex() != UI_Navigation::HomeTab) {
        return;
    }
    if (UI_Parent::instance && UI_Parent::instance->HomeScreen) {
        UI_Parent::instance->HomeScreen->Owner().SetActive(shown);
    }
}

void Block(bool blocked) {
    if (UI_Navigation* navigation = Navigation(); navigation != nullptr && navigation->ScreenBlocker) {
        navigation->ScreenBlocker->SetActive(blocked);
    }
}

}  // namespace

void UI_MapsScreen::ShowMaps() {
    // The object is activated before its animator is asked to play.
    Owner().SetActive(true);
    if (Animator) {
        Animator->Play("MapsEntery", 0.0f);
    }
    ShowHome(false);
    if (UI_Navigation* navigation = Navigation(); navigation != nullptr && navigation->BackButton) {
        navigation->BackButton->ActivateButton([this] { HideScreen(); });
    }
}

void UI_MapsScreen::HideScreen() {
    if (Animator) {
        Animator->Play("MapsExit", 0.0f);
    }
    // The blocker covers the 0.4 s of the exit animation, and HideRoutine lowers it.
    Block(true);
    StartSequence(HideRoutine());
}

// The screen goes last: its own sequence ends with it.
engine::Sequence UI_MapsScreen::HideRoutine() {
    co_await engine::WaitSeconds(kExitSeconds);
    // The current tab is checked here, after the wait and not at the click, so the home tab
    // returns only if it is current by then.
    ShowHome(true);
    Block(false);
    Owner().SetActive(false);
}

void UI_MapsScreen::Describe(engine::TypeBuilder<UI_MapsScreen>& type) {
    type.Field("Animator", &UI_MapsScreen::Animator).Operation("ShowMaps", &UI_MapsScreen::ShowMaps);
}
