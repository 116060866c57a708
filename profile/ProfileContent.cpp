#include "profile/ProfileContent.h"

#include "engine/content/TypeRegistry.h"
#include "hud/HudContent.h"
#include "profile/Equations.h"
#include "profile/GameStatics.h"

void RegisterProfileContent(engine::TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterProfileContent)) {
        return;
    }
    RegisterHudContent(registry);

    registry.Add<GameStatics>();
    registry.Add<Equations>();
}
