#pragma once
// The profile library's types as content knows them. The app and the tests that load such content
// call this once, after the combat registration (the game statics take their fields from combat's
// IGameStatics).

namespace engine {
class TypeRegistry;
}

void RegisterProfileContent(engine::TypeRegistry& registry);
