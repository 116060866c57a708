#include "modes/PVEGameManager.h"

PVEGameManager* PVEGameManager::Instance() {
    return dynamic_cast<PVEGameManager*>(GameManager::Instance());
}

void PVEGameManager::SetInstance() {
    GameManager::SetInstance();
    GameType = GameModeType::PVE;
}
