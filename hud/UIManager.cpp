#include "hud/UIManager.h"

#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IGameManager.h"

UIManager* UIManager::OfMatch() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->UserInterfaceManager.As<UIManager>().Get() : nullptr;
}

void UIManager::Describe(engine::TypeBuilder<UIManager>& type) {
    type.Base<IUIManager>()
        .Field("enemyMarkerPrefab", &UIManager::enemyMarkerPrefab)
        .Field("SecretExtraStuff", &UIManager::SecretExtraStuff);
}
