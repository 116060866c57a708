/*
 * Adds a menu object and a back button to the base sub-screen's showing and hiding. While open,
 * both OnHide and the back button lead to HideScreen, which takes both hooks off again.
 */
#include "menus/screens/UI_Options.h"

#include "engine/content/TypeRegistry.h"

void UI_Options::ShowScreen() {
    UI_SubScreen::ShowScreen();
    if (OptionsMenu) {
        OptionsMenu->SetActive(true);
    }
    OnHide.Add(this, &UI_Options::HideScreen);
    if (BackButton) {
        // Cleared first, so showing the screen twice still leaves one listener on the button.
        BackButton->onClick.RemoveAllListeners();
        BackButton->onClick.AddListener(this, &UI_Options::HideScreen);
    }
}

void UI_Options::HideScreen() {
    UI_SubScreen::HideScreen();
    if (OptionsMenu) {
        OptionsMenu->SetActive(false);
    }
    if (BackButton) {
        BackButton->onClick.RemoveAllListeners();
    }
    OnHide.Remove(this, &UI_Options::HideScreen);
}

void UI_Options::Describe(engine::TypeBuilder<UI_Options>& type) {
    type.Base<UI_SubScreen>()
        .Field("OptionsMenu", &UI_Options::OptionsMenu)
        .Field("BackButton", &UI_Options::BackButton)
        .Operation("ShowScreen", &UI_Options::ShowScreen);
}
