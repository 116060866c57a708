#pragma once

namespace engine {
class TypeRegistry;
}

// The online library's types, after those of the libraries it stands on.
void RegisterOnlineContent(engine::TypeRegistry& registry);
