#pragma once
// The camera library's types as content knows them: noise profiles as assets, the noise channel
// and its waves as records, the camera and virtual cameras as components.

namespace engine {

class TypeRegistry;

void RegisterCameraContent(TypeRegistry& registry);

}  // namespace engine
