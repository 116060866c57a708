#pragma once
// The game modes library's types as content knows them. The app and the tests that load such
// content call this once, after the combat registration.

namespace engine {
class TypeRegistry;
}

void RegisterModesContent(engine::TypeRegistry& registry);
