#include "modes/ModesContent.h"

#include "enemies/EnemiesContent.h"
#include "engine/content/TypeRegistry.h"
#include "modes/Drops.h"
#include "modes/GameManager.h"
#include "modes/GameModeManager.h"
#include "modes/MapScript.h"
#include "modes/PVEGameManager.h"
#include "modes/SpawnManager.h"
#include "modes/WaveManager.h"
#include "modes/maps/BridgeOpeningScript.h"
#include "modes/maps/Destructables.h"
#include "modes/maps/MapGenerator.h"
#include "modes/stages/VFXDataScriptable.h"

void RegisterModesContent(engine::TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterModesContent)) {
        return;
    }
    RegisterEnemiesContent(registry);

    registry.Add<GameManager>();
    registry.Add<GameModeManager>();
    registry.Add<PVEGameManager>();
    registry.Add<Drops>();
    registry.Add<MapScript>();
    registry.Add<Destructables>();
    registry.Add<BridgeOpeningScript>();
    registry.Add<MapGenerator>();
    registry.Add<SpawnManager>();
    registry.Add<WaveManager>();
    registry.Add<VFXDataScriptable>();
}
