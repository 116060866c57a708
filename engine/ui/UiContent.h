#pragma once
// The widget types as content knows them: rect transforms, canvases, canvas groups, images and texts.
// The app and the tests that load such content call this once, after the engine's other
// registrations and before the game's.

namespace engine {

class TypeRegistry;

void RegisterUiContent(TypeRegistry& registry);

}  // namespace engine
