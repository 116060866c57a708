#pragma once
// The game modes library's types as content knows them, after combat and all below it.

namespace engine {
class TypeRegistry;
}

void RegisterModesContent(engine::TypeRegistry& registry);
