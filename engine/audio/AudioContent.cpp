/*
 * Adds the audio assets and components to a content registry. AddLibrary is handed this same
 * function and decides whether the types are still to be added.
 */
#include "engine/audio/AudioContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAudioContent(TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterAudioContent)) {
        return;
    }
    registry.Add<AudioClip>();
    registry.Add<AudioMixerGroup>();
    registry.Add<AudioMixer>();

    registry.Add<RolloffMode>();
    registry.Add<AudioSource>();
    registry.Add<AudioListener>();
}

}  // namespace engine
