/*
 * Finds the running match's interface through the match manager, and describes the marker and
 * control references; the marker list and the two flags stay out of the description.
 */
#include "interfaces/hud/IUIManager.h"

#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IGameManager.h"

IUIManager* IUIManager::OfMatch() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->UserInterfaceManager.Get() : nullptr;
}

void IUIManager::Describe(engine::TypeBuilder<IUIManager>& type) {
    type.Field("EnemyMarkerCanvas", &IUIManager::EnemyMarkerCanvas)
        .Field("EnemyMarkerTransform", &IUIManager::EnemyMarkerTransform)
        .Field("GameControlsScript", &IUIManager::GameControlsScript);
}
