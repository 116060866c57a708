#include "hud/PVEUIManager.h"

#include "engine/content/TypeRegistry.h"

void PVEUIManager::Describe(engine::TypeBuilder<PVEUIManager>& type) {
    type.Base<UIManager>().Field("WaveMenuScript", &PVEUIManager::WaveMenuScript);
}
