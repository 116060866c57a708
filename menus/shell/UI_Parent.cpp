/*
 * Registers the one menu root that other code reaches through `instance`, and swaps the shared
 * background picture on request. WakeStep settles which registry stays; ChangePattern then works
 * on the surviving object's picture list. The references are filled from the fields that Describe
 * lists.
 */
#include "menus/shell/UI_Parent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "menus/home/UI_HomeScreen.h"
#include "menus/screens/UI_DailyMissionsScreen.h"
#include "menus/screens/UI_GarageScreen.h"
#include "menus/screens/UI_Leaderboard.h"
#include "menus/screens/UI_MapsScreen.h"
#include "menus/screens/UI_PVPLobby.h"
#include "menus/screens/UI_StoreScreen.h"
#include "menus/shell/UI_Navigation.h"

// `instance` is claimed only when it is empty or already this object, so the first registry to
// wake keeps it and a later one leaves without overwriting it.
void UI_Parent::WakeStep() {
    if (instance && instance.Get() != this) {
        engine::Engine::Get().Destroy(*this);
        return;
    }
    instance = *this;
}

void UI_Parent::ChangePattern(int index) {
    // The Pattern enum skips 4, so LeaderboardPattern (5) needs at least six pictures: with five,
    // 5 >= 5 is refused and the old picture stays.
    if (index < 0 || static_cast<std::size_t>(index) >= Patterns.size()) {
        engine::Log::Error("[UI_Parent]: no background pattern " + std::to_string(index));
        return;
    }
    if (ScreenPattern) {
        ScreenPattern->sprite = Patterns[static_cast<std::size_t>(index)];
    }
}

void UI_Parent::Describe(engine::TypeBuilder<UI_Parent>& type) {
    type.Field("HomeScreen", &UI_Parent::HomeScreen, engine::Required)
        .Field("GarageScreen", &UI_Parent::GarageScreen, engine::Required)
        .Field("StoreScreen", &UI_Parent::StoreScreen, engine::Required)
        .Field("Navigation", &UI_Parent::Navigation, engine::Required)
        .Field("Leaderboard", &UI_Parent::Leaderboard)
        .Field("MapsScreen", &UI_Parent::MapsScreen)
        .Field("DailyMissionScreen", &UI_Parent::DailyMissionScreen)
        .Field("LevelSystem", &UI_Parent::LevelSystem)
        .Field("MainCanvasTrans", &UI_Parent::MainCanvasTrans)
        .Field("PvpLobby", &UI_Parent::PvpLobby)
        .Field("ScreenPattern", &UI_Parent::ScreenPattern)
        .Field("Patterns", &UI_Parent::Patterns);
}
