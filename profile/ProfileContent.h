#pragma once
// The profile library's types as content knows them, after the in-run interface and all below it.

namespace engine {
class TypeRegistry;
}

void RegisterProfileContent(engine::TypeRegistry& registry);
