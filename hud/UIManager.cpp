#include "hud/UIManager.h"

#include "engine/content/TypeRegistry.h"

UIManager* UIManager::OfMatch() {
    return dynamic_cast<UIManager*>(IUIManager::OfMatch());
}

void UIManager::Describe(engine::TypeBuilder<UIManager>& type) {
    type.Base<IUIManager>()
        .Field("enemyMarkerPrefab", &UIManager::enemyMarkerPrefab)
        .Field("SecretExtraStuff", &UIManager::SecretExtraStuff);
}
