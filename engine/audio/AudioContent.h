#pragma once
// The audio library's types as content knows them: clips, the mixer and its groups as assets;
// sources and the listener as components.

namespace engine {

class TypeRegistry;

void RegisterAudioContent(TypeRegistry& registry);

}  // namespace engine
