#include "menus/MenusContent.h"

#include "engine/content/TypeRegistry.h"
#include "profile/ProfileContent.h"

void RegisterMenusContent(engine::TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterMenusContent)) {
        return;
    }
    RegisterProfileContent(registry);
}
