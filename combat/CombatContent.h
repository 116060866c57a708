#pragma once
// The combat library's types as content knows them. The app and the tests that load such content
// call this once, after the engine libraries' registrations (it names their types: renderers, rigid
// bodies, audio sources, virtual cameras).

namespace engine {
class TypeRegistry;
}

void RegisterCombatContent(engine::TypeRegistry& registry);
