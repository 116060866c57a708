#pragma once
// The enemies library's types as content knows them, after those of the libraries below it.

namespace engine {
class TypeRegistry;
}

void RegisterEnemiesContent(engine::TypeRegistry& registry);
