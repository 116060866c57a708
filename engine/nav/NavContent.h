#pragma once
// The navigation library's types as content knows them: the bake settings as an asset, the surface
// and the agent as components.

namespace engine {

class TypeRegistry;

void RegisterNavContent(TypeRegistry& registry);

}  // namespace engine
