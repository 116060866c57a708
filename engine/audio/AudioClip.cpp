/*
 * Content loads a clip's length; its name comes from the asset id afterwards.
 */
#include "engine/audio/AudioClip.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void AudioClip::Describe(TypeBuilder<AudioClip>& type) {
    type.Field("length", &AudioClip::length, NonZero).AfterLoad(&AudioClip::NameAfterId);
}

}  // namespace engine
