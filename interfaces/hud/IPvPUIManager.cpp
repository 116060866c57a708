/*
 * Describes the versus interface through its base's description, adding no fields.
 */
#include "interfaces/hud/IPvPUIManager.h"

#include "engine/content/TypeRegistry.h"

void IPvPUIManager::Describe(engine::TypeBuilder<IPvPUIManager>& type) {
    type.Base<IUIManager>();
}
