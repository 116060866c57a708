#pragma once
// The physics library's components as content knows them: rigid bodies and the sphere, box and
// capsule colliders. The app and the tests that load such content call this once, after the engine's
// and before the game's registrations.

namespace engine {

class TypeRegistry;

void RegisterPhysicsContent(TypeRegistry& registry);

}  // namespace engine
