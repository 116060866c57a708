#pragma once
// The in-run interface's types as content knows them, after the libraries it stands on (the game
// modes and all below them).

namespace engine {
class TypeRegistry;
}

void RegisterHudContent(engine::TypeRegistry& registry);
