#pragma once
// The audio library's types as content knows them: clips, the mixer and its groups as assets;
// sources and the listener as components. The app and the tests that load such content call this
// once, after the engine's and before the game's registrations.

namespace engine {

class TypeRegistry;

void RegisterAudioContent(TypeRegistry& registry);

}  // namespace engine
