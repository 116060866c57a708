#pragma once
// The menus' types as content knows them, after every library they stand on: the top of the
// registration chain, which the game calls.

namespace engine {
class TypeRegistry;
}

void RegisterMenusContent(engine::TypeRegistry& registry);
