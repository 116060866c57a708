/*
 * Lends the header's back button to one screen at a time. Arming it hides the experience bar,
 * shows the button and replaces the click listener; the click undoes all of that and then runs the
 * caller's action.
 */
#include "menus/screens/UI_BackButton.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "menus/shell/UI_Navigation.h"
#include "menus/shell/UI_Parent.h"

namespace {

void ShowBackInsteadOfExperience(bool back) {
    UI_Navigation* navigation = UI_Parent::instance ? UI_Parent::instance->Navigation.Get() : nullptr;
    if (navigation == nullptr) {
        return;
    }
    if (navigation->XPHolder) {
        navigation->XPHolder->SetActive(!back);
    }
    if (navigation->BackButton) {
        navigation->BackButton->Owner().SetActive(back);
    }
}

}  // namespace

void UI_BackButton::ActivateButton(Brackwyn::VoidCallback func) {
    ShowBackInsteadOfExperience(true);
    if (!Button) {
        return;
    }
    // A new arming replaces an unused one, whose action then never runs.
    Button->onClick.RemoveAllListeners();
    Button->onClick.AddListener([this, func = std::move(func)] {
        // This listener goes away below, with what it holds.
        const Brackwyn::VoidCallback action = func;
        // Fetched before the listeners are cleared: clearing destroys this closure and its
        // captured `this`, so the lines after it use locals alone.
        ButtonHelper* button = Button.Get();
        button->onClick.RemoveAllListeners();
        // The header is restored before the action runs, so an action that arms the button again
        // keeps it showing.
        ShowBackInsteadOfExperience(false);
        if (action) {
            action();
        }
    });
}

void UI_BackButton::Describe(engine::TypeBuilder<UI_BackButton>& type) {
    type.Field("Button", &UI_BackButton::Button, engine::Required);
}
