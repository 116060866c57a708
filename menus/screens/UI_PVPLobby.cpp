#include "menus/screens/UI_PVPLobby.h"

#include "engine/content/TypeRegistry.h"

// Registers the lobby without fields; `isReady` is not part of the description.
void UI_PVPLobby::Describe(engine::TypeBuilder<UI_PVPLobby>& /*type*/) {}
