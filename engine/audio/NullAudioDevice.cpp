/*
 * Simulates playback by keeping a voice for each sound and moving it along in real time. Start
 * makes a voice, Begin records it in the history once its delay is over, and Advance counts its
 * progress and tells when to drop it. The frame update and SetPaused both go through Advance, and
 * each voice remembers the time it is counted up to, so no stretch of time counts twice.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"

namespace engine {

const SoundRecord& SoundHistory::at(std::size_t index) const {
    // The index operator wraps round, so without this test an index past the end would quietly
    // give another sound.
    if (index >= count_) {
        throw std::out_of_range("sound " + std::to_string(index) + " of a history of " +
                                std::to_string(count_));
    }
    return (*this)[index];
}

// While there is room, the count grows and the oldest stays at slot 0. After that each new sound
// overwrites the oldest and the start moves on: with room for 4, the fifth sound lands in slot 0,
// the oldest is slot 1, and index 3 reads slot (1 + 3) % 4 = 0.
void SoundHistory::push_back(const SoundRecord& sound) {
    if (count_ < sounds_.size()) {
        sounds_[(oldest_ + count_++) % sounds_.size()] = sound;
        return;
    }
    sounds_[oldest_] = sound;
    oldest_ = (oldest_ + 1) % sounds_.size();
}

NullAudioDevice& NullAudioDevice::Get() {
    return Engine::Get().OwnedSystem<NullAudioDevice>();
}

std::vector<SoundRecord> NullAudioDevice::Sounding() const {
    std::vector<SoundRecord> sounding;
    for (const Voice& voice : voices_) {
        if (Heard(voice)) {
            // The record is the one taken when the sound began, so later changes to the source's
            // volume or pitch do not show in it.
            sounding.push_back(voice.sound);
        }
    }
    return sounding;
}

bool NullAudioDevice::IsSounding(std::string_view clip) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [clip](const Voice& voice) { return Heard(voice) && voice.clip->name == clip; });
}

AudioListener* NullAudioDevice::Listener() const {
    for (AudioListener* listener : Engine::Get().FindAllActive<AudioListener>()) {
        if (listener->IsActiveAndEnabled()) {
            return listener;
        }
    }
    return nullptr;
}

void NullAudioDevice::UpdateFrame(float /*deltaSeconds*/) {
    // Reads the clock instead of the frame's delta, since a voice may have been started or paused
    // between updates and has its own time to count from.
    const double now = Time::UnscaledTimeExact();
    std::erase_if(voices_, [this, now](Voice& voice) { return !Advance(voice, now); });
}

void NullAudioDevice::Start(AudioSource& source, const AudioClip& clip, double delaySeconds, bool oneShot,
                            float volumeScale) {
    Voice voice;
    voice.source = Ref<AudioSource>(source);
    voice.clip = &clip;
    voice.oneShot = oneShot;
    voice.volumeScale = volumeScale;
    voice.delay = std::max(0.0, delaySeconds);
    voice.advancedTo = Time::UnscaledTimeExact();
    // A sound without delay is in the history before Start returns; a delayed one is begun later
    // by Advance.
    if (voice.delay <= kTimeTolerance) {
        Begin(voice, voice.advancedTo);
    }
    voices_.push_back(std::move(voice));
}

void NullAudioDevice::StopClip(const AudioSource& source) {
    std::erase_if(voices_,
                  [&source](const Voice& voice) { return voice.source == &source && !voice.oneShot; });
}

void NullAudioDevice::StopAll(const AudioSource& source) {
    std::erase_if(voices_, [&source](const Voice& voice) { return voice.source == &source; });
}

void NullAudioDevice::SetPaused(const AudioSource& source, bool paused) {
    const double now = Time::UnscaledTimeExact();
    // Playback counts up to the pause, and none of the pause counts after it.
    std::erase_if(voices_, [this, &source, paused, now](Voice& voice) {
        if (voice.source != &source || voice.paused == paused) {
            return false;
        }
        // Must run while the old flag still stands. A voice paused at 2 seconds and resumed at 5
        // only has its time mark moved to 5, so the 3 seconds between add nothing to its progress
        // or delay.
        const bool goesOn = Advance(voice, now);
        voice.paused = paused;
        return !goesOn;
    });
}

bool NullAudioDevice::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&source](const Voice& voice) {
        return voice.source == &source && !voice.paused && Current(voice);
    });
}

void NullAudioDevice::Begin(Voice& voice, double time) {
    // The source must still exist here; Advance makes sure of it through Current.
    const AudioSource& source = *voice.source;
    voice.begun = true;
    voice.sound = SoundRecord{Held(voice.clip->name),
                              source.outputGroup ? Held(source.outputGroup->name) : std::string_view(),
                              source.volume * voice.volumeScale,
                              source.pitch,
                              source.Owner().Position(),
                              time,
                              source.loop && !voice.oneShot,
                              voice.oneShot,
                              voice.source};
    history_.push_back(voice.sound);
}

// Records keep views into these strings. Elements of a std::set stay where they are as others are
// added, and names are never removed, so the views hold as long as the device.
std::string_view NullAudioDevice::Held(std::string_view name) {
    auto held = names_.find(name);
    if (held == names_.end()) {
        held = names_.emplace(name).first;
    }
    return *held;
}

bool NullAudioDevice::Current(const Voice& voice) {
    const AudioSource* source = voice.source.Get();
    // A one-shot needs only its source, while a clip's sound also ends when the source's clip is
    // changed or cleared.
    return source != nullptr && (voice.oneShot || source->clip.Get() == voice.clip);
}

bool NullAudioDevice::Advance(Voice& voice, double now) {
    if (!Current(voice)) {
        return false;
    }
    double step = now - voice.advancedTo;
    // Moved on even for a paused voice, so that the pause is not counted later.
    voice.advancedTo = now;
    if (voice.paused) {
        return true;
    }
    if (!voice.begun) {
        voice.delay -= step;
        if (voice.delay > kTimeTolerance) {
            return true;
        }
        // The time past the delay already belongs to the sound. With 0.5 seconds left and a step
        // of 0.75, it begins 0.25 seconds before now and has played for 0.25.
        step = -voice.delay;
        Begin(voice, now - step);
    }
    const AudioSource& source = *voice.source;
    const double length = voice.clip->length;
    // A negative pitch uses up the clip as fast as a positive one; at pitch 0 the sound makes no
    // progress.
    voice.played += step * std::abs(source.pitch);
    if (!voice.oneShot && source.loop) {
        if (length > 0.0) {
            // Keeps the position within the current round: 7.5 seconds into a 3 second clip
            // becomes 1.5. If looping is then switched off, only the rest of that round plays. A
            // zero length is left out because fmod by zero gives no number.
            voice.played = std::fmod(voice.played, length);
        }
        return true;
    }
    return voice.played + kTimeTolerance < length;
}

bool NullAudioDevice::Heard(const Voice& voice) {
    // Current comes before the mute test because it also establishes that the source exists. A
    // muted voice still advances and can end.
    return voice.begun && !voice.paused && Current(voice) && !voice.source->mute;
}

}  // namespace engine
