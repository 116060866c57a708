/*
 * Registers the common library's content types, with the interfaces library's types ahead of them.
 */
#include "common/CommonContent.h"

#include "common/SeparatedInputField.h"
#include "common/SizeFitter.h"
#include "common/Translation.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/InterfacesContent.h"

void RegisterCommonContent(engine::TypeRegistry& registry) {
    // The function passes itself as the library's identity; a false answer ends the call before
    // anything is registered.
    if (!registry.AddLibrary(RegisterCommonContent)) {
        return;
    }
    RegisterInterfacesContent(registry);

    registry.Add<Brackwyn::Common::Padding>();
    registry.Add<Brackwyn::Common::SizeFitter>();
    registry.Add<Brackwyn::Common::SeparatedInputField>();
    registry.Add<LocalizedString>();
    registry.Add<LocalizedWordEntry>();
    registry.Add<Translation>();
}
