#pragma once
// The common library's types as content knows them, after the seams it stands on.

namespace engine {
class TypeRegistry;
}

void RegisterCommonContent(engine::TypeRegistry& registry);
