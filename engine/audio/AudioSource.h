#pragma once
// A sound emitter on a scene object, and the listener that hears the scene.
//
// A source plays its own clip (Play, PlayDelayed; restarting what it played) and any number of
// one-shots over it (PlayOneShot, which leaves the clip alone). Its settings are plain fields that
// the null device reads while a sound plays: clearing or changing `clip` ends the clip's sound,
// clearing `loop` lets it run out, `pitch` is the playback rate. Playback runs in real time, so it
// goes on while the time scale is 0. Switching the source or its object off stops every sound.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

// How a 3D sound fades between the minimum and maximum distance (kept as state; nothing fades).
enum class RolloffMode { Logarithmic, Linear, Custom };
constexpr auto NamesOf(RolloffMode) {
    return EnumNames<RolloffMode>({{RolloffMode::Logarithmic, "Logarithmic"},
                                   {RolloffMode::Linear, "Linear"},
                                   {RolloffMode::Custom, "Custom"}});
}

class AudioSource : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& type);

    AssetRef<AudioClip> clip;               // what Play plays
    AssetRef<AudioMixerGroup> outputGroup;  // the mixer group it plays into; none plays straight out
    bool loop = false;
    bool mute = false;           // plays on, silently
    int priority = 128;          // 0 (most important) to 256
    float volume = 1.0f;         // 0 to 1
    float pitch = 1.0f;          // playback rate; 1 plays a clip in its length
    float spatialBlend = 0.0f;   // 0 is 2D, 1 fully 3D
    float minDistance = 1.0f;    // metres of full volume
    float maxDistance = 500.0f;  // metres where the fade ends
    RolloffMode rolloffMode = RolloffMode::Logarithmic;

    // Plays `clip` from its start, restarting a sound of the clip in progress.
    void Play();
    // Plays `clip` after `delaySeconds` of real time; the source counts as playing meanwhile.
    void PlayDelayed(float delaySeconds);
    // Plays `oneShot` once over whatever the source plays, at `volumeScale` times its volume.
    void PlayOneShot(AssetRef<AudioClip> oneShot, float volumeScale = 1.0f);
    // Ends the clip's sound and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // True while a sound of this source (its clip or a one-shot) plays or waits for its delay;
    // false while paused.
    bool IsPlaying() const;

    void DisableStep() override;

private:
    bool CanPlay(const char* what) const;
};

// Where the scene is heard from; the device reports the first live one.
class AudioListener : public Component {};

}  // namespace engine
