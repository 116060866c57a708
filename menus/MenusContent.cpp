#include "menus/MenusContent.h"

#include "engine/content/TypeRegistry.h"
#include "menus/UI_LoadScreen.h"
#include "profile/ProfileContent.h"

void RegisterMenusContent(engine::TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterMenusContent)) {
        return;
    }
    RegisterProfileContent(registry);

    registry.Add<UI_LoadScreen>();
}
