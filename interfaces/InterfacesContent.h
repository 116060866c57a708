#pragma once
// The content types of the seams: abstract component bases and the data lower code reads of higher
// owners.

namespace engine {
class TypeRegistry;
}

void RegisterInterfacesContent(engine::TypeRegistry& registry);
