#pragma once
// The engine's audio output. It makes no sound: it plays every sound it is given for its clip's
// length in real time (faster or slower by the source's pitch, looping while the source loops), and
// keeps what sounds now and what sounded, for tests and the headless game. A real device would sit
// in its place behind the same calls from AudioSource.
//
// Playback advances once a frame, in the systems' frame update, by the real time since the last
// one; a sound started during a frame begins at that frame's time.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace engine {

// One sound as it began.
struct SoundRecord {
    std::string_view clip;   // clip name, held by the device for as long as it lives
    std::string_view group;  // output group name, held the same way; empty when the source plays straight out
    float volume = 1.0f;     // source volume times the one-shot scale
    float pitch = 1.0f;      // source pitch
    Vec3 position{0.0f};     // world position of the source
    double time = 0.0;       // real seconds since the engine started
    bool loop = false;       // the source looped the clip
    bool oneShot = false;
    Ref<AudioSource> source;  // empty once the source is destroyed
};

// The latest sounds that began, oldest first, in room taken once: a full history forgets its oldest
// sound for each new one.
class SoundHistory {
public:
    explicit SoundHistory(std::size_t limit) : sounds_(limit) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const SoundRecord& operator[](std::size_t index) const {
        return sounds_[(oldest_ + index) % sounds_.size()];
    }
    // Throws std::out_of_range past the end.
    const SoundRecord& at(std::size_t index) const;
    const SoundRecord& front() const { return (*this)[0]; }
    const SoundRecord& back() const { return (*this)[count_ - 1]; }

    void push_back(const SoundRecord& sound);

    // Walks the history oldest first.
    class const_iterator {
    public:
        const_iterator(const SoundHistory& history, std::size_t index) : history_(&history), index_(index) {}
        const SoundRecord& operator*() const { return (*history_)[index_]; }
        const SoundRecord* operator->() const { return &(*history_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        const SoundHistory* history_;
        std::size_t index_;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, count_}; }

private:
    std::vector<SoundRecord> sounds_;
    std::size_t oldest_ = 0;
    std::size_t count_ = 0;
};

class NullAudioDevice final : public EngineSystem {
public:
    // The running engine's device, made when first needed.
    static NullAudioDevice& Get();

    // The latest sounds that began (up to kHistoryLimit), in the order they began; older ones are
    // forgotten so that a long run does not grow without end.
    static constexpr std::size_t kHistoryLimit = 4096;
    const SoundHistory& History() const { return history_; }
    // Sounds in progress that are heard now: begun, not paused, their source not muted.
    std::vector<SoundRecord> Sounding() const;
    bool IsSounding(std::string_view clip) const;
    // The first live listener, or null.
    AudioListener* Listener() const;

    void UpdateFrame(float deltaSeconds) override;

private:
    friend class AudioSource;

    struct Voice {
        Ref<AudioSource> source;
        const AudioClip* clip = nullptr;
        bool oneShot = false;
        float volumeScale = 1.0f;
        double delay = 0.0;       // real seconds left before it begins
        double played = 0.0;      // seconds into the clip
        double advancedTo = 0.0;  // real time that `played` and `delay` are counted up to
        bool paused = false;
        bool begun = false;
        SoundRecord sound;  // filled when it begins
    };

    void Start(AudioSource& source, const AudioClip& clip, double delaySeconds, bool oneShot,
               float volumeScale);
    void StopClip(const AudioSource& source);
    void StopAll(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;

    void Begin(Voice& voice, double time);
    // False once the voice's source is gone or no longer holds the clip the voice plays.
    static bool Current(const Voice& voice);
    // Advances a voice to `now`; false when its sound has ended.
    bool Advance(Voice& voice, double now);
    static bool Heard(const Voice& voice);

    // The name as the device keeps it, so that records need not copy names.
    std::string_view Held(std::string_view name);

    std::vector<Voice> voices_;
    SoundHistory history_{kHistoryLimit};
    std::set<std::string, std::less<>> names_;  // every clip and group name that has sounded
};

}  // namespace engine
