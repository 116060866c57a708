/*
 * Adds the rigid body and the collider types to a registry, base collider before its shapes, and
 * adds nothing when AddLibrary turns the call down.
 */
#include "engine/physics/PhysicsContent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void RegisterPhysicsContent(TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterPhysicsContent)) {
        return;
    }
    registry.Add<RigidBody>();
    registry.Add<Collider>();
    registry.Add<SphereCollider>();
    registry.Add<BoxCollider>();
    registry.Add<CapsuleCollider>();
}

}  // namespace engine
