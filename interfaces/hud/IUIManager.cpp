#include "interfaces/hud/IUIManager.h"

#include "engine/content/TypeRegistry.h"

void IUIManager::Describe(engine::TypeBuilder<IUIManager>& type) {
    type.Field("EnemyMarkerCanvas", &IUIManager::EnemyMarkerCanvas)
        .Field("EnemyMarkerTransform", &IUIManager::EnemyMarkerTransform)
        .Field("GameControlsScript", &IUIManager::GameControlsScript);
}
