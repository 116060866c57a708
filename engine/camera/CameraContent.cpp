/*
 * Registers the camera library's types with the content registry; a false answer from AddLibrary
 * ends the call before any type is added.
 */
#include "engine/camera/CameraContent.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterCameraContent(TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterCameraContent)) {
        return;
    }
    registry.Add<NoiseWave>();
    registry.Add<NoiseProfile>();
    registry.Add<CameraNoise>();

    registry.Add<Camera>();
    registry.Add<VirtualCamera>();
}

}  // namespace engine
