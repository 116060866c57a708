/*
 * Registers the navigation types with a TypeRegistry, and adds nothing when AddLibrary returns
 * false for this function.
 */
#include "engine/nav/NavContent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavContent(TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterNavContent)) {
        return;
    }
    registry.Add<NavMeshSettings>();
    registry.Add<NavMeshSurface>();
    registry.Add<NavMeshAgent>();
}

}  // namespace engine
