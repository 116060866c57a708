#include "modes/ModesContent.h"

#include "combat/CombatContent.h"
#include "engine/content/TypeRegistry.h"
#include "modes/Drops.h"
#include "modes/GameManager.h"
#include "modes/PVEGameManager.h"

void RegisterModesContent(engine::TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterModesContent)) {
        return;
    }
    RegisterCombatContent(registry);

    registry.Add<GameManager>();
    registry.Add<PVEGameManager>();
    registry.Add<Drops>();
}
