/*
 * Makes the menus' types known to a type registry. Control passes first to the profile library's
 * registration and then to the menus' own list, so the types the menus stand on are present before
 * them. A new menu type that content should be able to name needs its own line in that list.
 */
#include "menus/MenusContent.h"

#include "engine/content/TypeRegistry.h"
#include "menus/UI_LoadScreen.h"
#include "menus/home/UI_HomeScreen.h"
#include "menus/localisation/LanguageSelector.h"
#include "menus/popups/FeedbackManager.h"
#include "menus/screens/UI_BackButton.h"
#include "menus/screens/UI_DailyMissionsScreen.h"
#include "menus/screens/UI_GarageScreen.h"
#include "menus/screens/UI_Leaderboard.h"
#include "menus/screens/UI_MapsScreen.h"
#include "menus/screens/UI_Options.h"
#include "menus/screens/UI_PVPLobby.h"
#include "menus/screens/UI_StoreScreen.h"
#include "menus/shell/UI_Navigation.h"
#include "menus/shell/UI_Parent.h"
#include "menus/shell/UI_ScreenButton.h"
#include "menus/shell/UI_SubScreen.h"
#include "menus/startup/ScreenFeedback.h"
#include "menus/startup/SplashScreen.h"
#include "profile/ProfileContent.h"

void RegisterMenusContent(engine::TypeRegistry& registry) {
    // The function hands itself over as the library's key. A refused key ends the call here,
    // before the profile's or the menus' types are added again.
    if (!registry.AddLibrary(RegisterMenusContent)) {
        return;
    }
    RegisterProfileContent(registry);

    // The enum goes in ahead of LanguageSelector, whose described `type` field holds it.
    registry.Add<LanguageSelector::Type>();
    registry.Add<LanguageSelector>();
    registry.Add<UI_LoadScreen>();
    registry.Add<ScreenFeedback>();
    registry.Add<SplashScreen>();
    registry.Add<FeedbackManager>();
    registry.Add<UI_SubScreen>();
    registry.Add<UI_Leaderboard>();
    registry.Add<UI_Options>();
    registry.Add<UI_BackButton>();
    registry.Add<UI_StoreScreen>();
    registry.Add<UI_GarageScreen>();
    registry.Add<UI_DailyMissionsScreen>();
    registry.Add<UI_MapsScreen>();
    registry.Add<UI_PVPLobby>();
    registry.Add<UI_ScreenButton>();
    registry.Add<UI_Navigation>();
    registry.Add<UI_HomeScreen>();
    registry.Add<UI_Parent>();
}
