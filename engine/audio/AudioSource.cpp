/*
 * Turns calls on a source into calls on the null audio device, which holds the playing sounds; the
 * source keeps only settings. Play and PlayOneShot first pass CanPlay, while stopping and pausing
 * go straight to the device. A source has at most one sound of its own clip, because PlayDelayed
 * stops the old one before starting another.
 */
#include "engine/audio/AudioSource.h"

#include <string>

#include "engine/audio/NullAudioDevice.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!CanPlay("play")) {
        return;
    }
    NullAudioDevice& device = NullAudioDevice::Get();
    // Comes before the clip test, so playing with no clip still ends the previous clip's sound.
    // One-shots go on.
    device.StopClip(*this);
    if (clip) {
        device.Start(*this, *clip, delaySeconds, false, 1.0f);
    }
}

void AudioSource::PlayOneShot(AssetRef<AudioClip> oneShot, float volumeScale) {
    if (!CanPlay("play a one-shot")) {
        return;
    }
    if (!oneShot) {
        Log::Warning("PlayOneShot was given no clip", this);
        return;
    }
    // With no delay the sound begins within this call, and nothing already playing is stopped.
    NullAudioDevice::Get().Start(*this, *oneShot, 0.0, true, volumeScale);
}

void AudioSource::Stop() {
    NullAudioDevice::Get().StopAll(*this);
}

void AudioSource::Pause() {
    NullAudioDevice::Get().SetPaused(*this, true);
}

void AudioSource::UnPause() {
    NullAudioDevice::Get().SetPaused(*this, false);
}

bool AudioSource::IsPlaying() const {
    return NullAudioDevice::Get().IsPlaying(*this);
}

// Drops paused and delayed sounds as well, so nothing resumes when the source is switched on
// again.
void AudioSource::DisableStep() {
    Stop();
}

// The text in `what` completes the warning, as in "cannot play".
bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) {
        return true;
    }
    Log::Warning(std::string("An audio source that is switched off cannot ") + what, this);
    return false;
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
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
}

}  // namespace engine
