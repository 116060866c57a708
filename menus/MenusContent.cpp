#include "menus/MenusContent.h"

#include "engine/content/TypeRegistry.h"
#include "menus/UI_LoadScreen.h"
#include "menus/localisation/LanguageSelector.h"
#include "menus/startup/ScreenFeedback.h"
#include "menus/startup/SplashScreen.h"
#include "profile/ProfileContent.h"

void RegisterMenusContent(engine::TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterMenusContent)) {
        return;
    }
    RegisterProfileContent(registry);

    registry.Add<LanguageSelector::Type>();
    registry.Add<LanguageSelector>();
    registry.Add<UI_LoadScreen>();
    registry.Add<ScreenFeedback>();
    registry.Add<SplashScreen>();
}
