// The tab screens that, for now, only set their background pattern as they show.

#include "engine/content/TypeRegistry.h"
#include "menus/screens/UI_DailyMissionsScreen.h"
#include "menus/screens/UI_GarageScreen.h"
#include "menus/screens/UI_StoreScreen.h"
#include "menus/shell/UI_Parent.h"

namespace {

// With no live menu parent the request is dropped and the pattern stays as it was.
void ShowPattern(UI_Parent::Pattern pattern) {
    if (UI_Parent::instance) {
        UI_Parent::instance->ChangePattern(pattern);
    }
}

}  // namespace

// Set on enabling, not once at the start: another tab will have put up its own pattern in between,
// so coming back has to set this one again.
void UI_StoreScreen::EnableStep() {
    ShowPattern(UI_Parent::StorePattern);
}

void UI_GarageScreen::EnableStep() {
    ShowPattern(UI_Parent::GaragePattern);
}

void UI_DailyMissionsScreen::EnableStep() {
    ShowPattern(UI_Parent::MissionsPattern);
}

void UI_StoreScreen::Describe(engine::TypeBuilder<UI_StoreScreen>& /*type*/) {}

// Both assets are registered as required; the other two tabs register no fields.
void UI_GarageScreen::Describe(engine::TypeBuilder<UI_GarageScreen>& type) {
    type.Field("CarsSciptable", &UI_GarageScreen::CarsSciptable, engine::Required);
    type.Field("PlayerInventory", &UI_GarageScreen::PlayerInventory, engine::Required);
}

void UI_DailyMissionsScreen::Describe(engine::TypeBuilder<UI_DailyMissionsScreen>& /*type*/) {}
