#include "engine/camera/CameraContent.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterCameraContent(TypeRegistry& registry) {
    registry.RegisterRecord<NoiseWave>()
        .Field("frequency", &NoiseWave::frequency)
        .Field("amplitude", &NoiseWave::amplitude);
    registry.RegisterAsset<NoiseProfile>()
        .Field("position", &NoiseProfile::position)
        .Field("rotation", &NoiseProfile::rotation);
    registry.RegisterRecord<CameraNoise>()
        .Field("profile", &CameraNoise::profile)
        .Field("amplitudeGain", &CameraNoise::amplitudeGain)
        .Field("frequencyGain", &CameraNoise::frequencyGain)
        .Field("seed", &CameraNoise::seed);

    registry.RegisterComponent<Camera>()
        .Field("fieldOfView", &Camera::fieldOfView, NonZero)
        .Field("aspect", &Camera::aspect, NonZero);
    registry.RegisterComponent<VirtualCamera>()
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("damping", &VirtualCamera::damping)
        .Field("fieldOfView", &VirtualCamera::fieldOfView, NonZero)
        .Field("noise", &VirtualCamera::noise);
}

}  // namespace engine
