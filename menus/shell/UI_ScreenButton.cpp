/*
 * Joins one tab's toggle to its look and to the navigation. A change of the toggle goes through
 * OnActivated to Select or UnSelect, which swap the pictures, while a click or a call to Open goes
 * through OnToggle to the navigation, which decides whether the screen changes. The two paths are
 * separate, so a refused change does not by itself alter the look. Everything shared is reached
 * through UI_Parent::instance and tested first, as the menu may be absent.
 */
#include "menus/shell/UI_ScreenButton.h"

#include "combat/scene/AudioManager.h"
#include "engine/content/TypeRegistry.h"
#include "hud/ButtonHelper.h"
#include "menus/screens/UI_Leaderboard.h"
#include "menus/screens/UI_MapsScreen.h"
#include "menus/shell/UI_Navigation.h"
#include "menus/shell/UI_Parent.h"

namespace {

UI_Navigation* Navigation() {
    return UI_Parent::instance ? UI_Parent::instance->Navigation.Get() : nullptr;
}

}  // namespace

void UI_ScreenButton::StartStep() {
    thisToggle = GetComponent<engine::Toggle>();
    if (!thisToggle) {
        return;
    }
    // The listener hears later changes only, so the state the toggle starts with is applied by
    // hand just below.
    thisToggle->onValueChanged.AddListener(this, &UI_ScreenButton::OnActivated);
    if (thisToggle->IsOn()) {
        Select();
    } else {
        CanPress = true;
        UnSelect();
    }
}

// Only a press that started a change makes the tab unpressable: its own slide-out frees it again.
void UI_ScreenButton::OnPointerClick(engine::PointerEventData& /*data*/) {
    if (OnToggle()) {
        CanPress = false;
    }
}

bool UI_ScreenButton::OnToggle() {
    UI_Navigation* navigation = Navigation();
    return navigation != nullptr && navigation->ChangeTo(*this);
}

void UI_ScreenButton::Open() {
    UI_Navigation* navigation = Navigation();
    // Both locks must be open: the navigation's, which covers the whole bar, and this tab's own.
    if (navigation == nullptr || !navigation->CanPress || !CanPress) {
        return;
    }
    if (thisToggle) {
        thisToggle->SetIsOn(true);
    }
    OnToggle();
    CanPress = false;
}

void UI_ScreenButton::Select() {
    if (TurnOffNoti) {
        TurnOffNoti();
    }
    // The toggle is locked only along with a Pressed picture; a tab without one stays interactable
    // while selected.
    if (Pressed) {
        Pressed->SetActive(true);
        if (Unpressed) {
            Unpressed->SetActive(false);
        }
        if (thisToggle) {
            thisToggle->SetInteractable(false);
        }
    }
    if (UI_Parent* menu = UI_Parent::instance.Get()) {
        if (menu->Leaderboard && menu->Leaderboard->ThisObject &&
            menu->Leaderboard->ThisObject->ActiveInHierarchy()) {
            menu->Leaderboard->Hide();
        }
        UI_Navigation* navigation = menu->Navigation.Get();
        // The maps screen is closed by invoking its back button's click, so whatever a real tap
        // would run runs here too.
        if (menu->MapsScreen && menu->MapsScreen->IsActiveAndEnabled() && navigation != nullptr &&
            navigation->BackButton && navigation->BackButton->Button) {
            navigation->BackButton->Button->onClick.Invoke();
        }
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::NavigationButton);
    }
}

// CanPress is left alone, so a tab can look free before Open accepts it again.
void UI_ScreenButton::UnSelect() {
    if (Pressed) {
        Pressed->SetActive(false);
        if (Unpressed) {
            Unpressed->SetActive(true);
        }
    }
    if (thisToggle) {
        thisToggle->SetInteractable(true);
    }
}

void UI_ScreenButton::OnActivated(bool /*isOn*/) {
    // The toggle's own state decides, not the argument passed in.
    if (thisToggle && thisToggle->IsOn()) {
        Select();
    } else {
        UnSelect();
    }
}

void UI_ScreenButton::Describe(engine::TypeBuilder<UI_ScreenButton>& type) {
    type.Field("Pressed", &UI_ScreenButton::Pressed)
        .Field("Unpressed", &UI_ScreenButton::Unpressed)
        .Field("RectScreen", &UI_ScreenButton::RectScreen, engine::Required);
}
