#include "engine/audio/AudioContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAudioContent(TypeRegistry& registry) {
    registry.RegisterAsset<AudioClip>()
        .Field("length", &AudioClip::length, NonZero)
        .AfterLoad(&AudioClip::NameAfterId);
    registry.RegisterAsset<AudioMixerGroup>()
        .Field("parent", &AudioMixerGroup::parent)
        .Field("volumeParameter", &AudioMixerGroup::volumeParameter)
        .Field("volume", &AudioMixerGroup::volume)
        .AfterLoad(&AudioMixerGroup::NameAfterId);
    registry.RegisterAsset<AudioMixer>()
        .Field("groups", &AudioMixer::groups, NonZero)
        .Check(&AudioMixer::Problems);

    registry.RegisterEnum<RolloffMode>({{"Logarithmic", RolloffMode::Logarithmic},
                                        {"Linear", RolloffMode::Linear},
                                        {"Custom", RolloffMode::Custom}});
    registry.RegisterComponent<AudioSource>()
        .Field("clip", &AudioSource::clip)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("priority", &AudioSource::priority)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloffMode", &AudioSource::rolloffMode);
    registry.RegisterComponent<AudioListener>();
}

}  // namespace engine
