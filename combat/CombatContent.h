#pragma once
// The combat library's types as content knows them, after the libraries it stands on (common and the
// engine libraries whose types it names).

namespace engine {
class TypeRegistry;
}

void RegisterCombatContent(engine::TypeRegistry& registry);
