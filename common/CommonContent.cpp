#include "common/CommonContent.h"

#include "engine/content/TypeRegistry.h"
#include "interfaces/InterfacesContent.h"

void RegisterCommonContent(engine::TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterCommonContent)) {
        return;
    }
    RegisterInterfacesContent(registry);
}
