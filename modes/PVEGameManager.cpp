#include "modes/PVEGameManager.h"

#include "engine/content/TypeRegistry.h"

PVEGameManager* PVEGameManager::Instance() {
    return dynamic_cast<PVEGameManager*>(GameManager::Instance());
}

void PVEGameManager::SetInstance() {
    GameManager::SetInstance();
    GameType = GameModeType::PVE;
}

void PVEGameManager::Describe(engine::TypeBuilder<PVEGameManager>& type) {
    type.Base<GameManager>()
        .Field("enemyData", &PVEGameManager::enemyData)
        .Field("DropsManager", &PVEGameManager::DropsManager);
}
