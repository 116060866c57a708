#pragma once
// The camera library's types as content knows them: noise profiles as assets, the noise channel
// and its waves as records, the camera and virtual cameras as components. The app and the tests
// that load such content call this once, after the engine's and before the game's registrations.

namespace engine {

class TypeRegistry;

void RegisterCameraContent(TypeRegistry& registry);

}  // namespace engine
