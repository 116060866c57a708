#include "interfaces/modes/IWaveManager.h"

#include "engine/content/TypeRegistry.h"

void IWaveManager::Describe(engine::TypeBuilder<IWaveManager>& type) {
    type.Base<IGameModeManager>();
}
