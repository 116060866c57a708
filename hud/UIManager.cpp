#include "hud/UIManager.h"

#include "interfaces/modes/IGameManager.h"

UIManager* UIManager::OfMatch() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->UserInterfaceManager.As<UIManager>().Get() : nullptr;
}
