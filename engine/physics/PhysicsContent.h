#pragma once
// The physics library's components as content knows them: rigid bodies and the sphere, box and
// capsule colliders.

namespace engine {

class TypeRegistry;

void RegisterPhysicsContent(TypeRegistry& registry);

}  // namespace engine
