#include "modes/ModesContent.h"

#include "engine/content/TypeRegistry.h"
#include "modes/GameManager.h"
#include "modes/PVEGameManager.h"

void RegisterModesContent(engine::TypeRegistry& registry) {
    registry.RegisterComponent<GameManager>()
        .Base<IGameManager>()
        .Field("PoolingManagerObject", &GameManager::PoolingManagerObject)
        .Field("UserInterfaceManagerObject", &GameManager::UserInterfaceManagerObject);
    registry.RegisterComponent<PVEGameManager>().Base<GameManager>();
}
