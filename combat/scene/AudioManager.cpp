/*
 * Looks up clips by sound name and plays them on the source that fits, with the user's two
 * switches deciding the mixer volumes. WakeStep builds the lookup table, so sounds asked for
 * earlier find no clip. The play methods check both clip and source before touching the source,
 * and they play even when a switch is off, since muting happens only in the mixer.
 * AudioObjectScript plays through the manager on its own source, then waits for silence and
 * switches itself off.
 */
#include "combat/scene/AudioManager.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "interfaces/profile/IGameStatics.h"
#include "platform/prefs/Preferences.h"

namespace {

constexpr const char* kSoundKey = "Sound-Enabled";
constexpr const char* kMusicKey = "Music-Enabled";
constexpr float kMusicDelay = 0.5f;    // seconds from PlayMusic to the music
constexpr float kReleaseDelay = 0.1f;  // game seconds from a pooled sound's end to its release

// A switch is on only while its key holds 1; a missing key counts as on.
bool SwitchOn(const char* key) {
    return platform::Preferences::Device().GetInt(key, 1) == 1;
}

void StoreSwitch(const char* key, bool enabled) {
    platform::Preferences::Device().SetInt(key, enabled ? 1 : 0);
}

}  // namespace

bool AudioManager::SoundEnabled() const {
    return SwitchOn(kSoundKey);
}

void AudioManager::SetSoundEnabled(bool enabled) {
    // Stored before it is applied, because ApplySound reads the switch back from the preferences.
    StoreSwitch(kSoundKey, enabled);
    ApplySound();
}

bool AudioManager::MusicEnabled() const {
    return SwitchOn(kMusicKey);
}

void AudioManager::SetMusicEnabled(bool enabled) {
    StoreSwitch(kMusicKey, enabled);
    ApplyMusic();
}

void AudioManager::PlaySfx(::AudioType type) {
    const engine::AssetRef<engine::AudioClip> clip = Clip(type, true);
    // The clip is tested first, so None or an unknown sound never leads to a complaint about the
    // source.
    if (clip && HasSource(SFXSource.Get(), type)) {
        SFXSource->PlayOneShot(clip);
    }
}

void AudioManager::PlayInGameSFX(::AudioType type, engine::AudioSource* source) {
    // A clip that isn't null also proves that `source` isn't, as ClipFor checks both; the two
    // methods below rely on this too.
    if (const engine::AssetRef<engine::AudioClip> clip = ClipFor(type, source)) {
        source->clip = clip;
        SetRandomPitch(*source);
        source->Play();
    }
}

void AudioManager::PlayInGameSFXOneShot(::AudioType type, engine::AudioSource* source) {
    if (const engine::AssetRef<engine::AudioClip> clip = ClipFor(type, source)) {
        // The pitch is set on the source, not on the one-shot, so it stays there after this sound.
        SetRandomPitch(*source);
        source->PlayOneShot(clip);
    }
}

void AudioManager::PlayLoopedInGameSFX(::AudioType type, engine::AudioSource* source) {
    if (const engine::AssetRef<engine::AudioClip> clip = ClipFor(type, source)) {
        source->clip = clip;
        source->loop = true;
        source->Play();
    }
}

// This loop uses the same source as the one-shots of PlaySfx, and starting another loop replaces
// its clip.
void AudioManager::PlayLoopedUISFX(::AudioType type, float delay) {
    PlayLoopedDelayed(type, SFXSource.Get(), delay);
}

void AudioManager::StopUISFXLoop() {
    if (engine::AudioSource* source = SFXSource.Get()) {
        source->clip = nullptr;
    }
}

void AudioManager::PlayEngineSFX(::AudioType type, float delay) {
    PlayLoopedDelayed(type, EngineAudioSource.Get(), delay);
}

void AudioManager::PlayMusic(::AudioType type) {
    // A missing clip is not reported here, and the music that is already set stays as it was.
    const engine::AssetRef<engine::AudioClip> clip = Clip(type, false);
    if (clip && HasSource(MusicSource.Get(), type)) {
        MusicSource->clip = clip;
        MusicSource->PlayDelayed(kMusicDelay);
    }
}

void AudioManager::WakeStep() {
    BuildClipTable();
    StartSequence(ApplySwitchesNextFrame());
}

void AudioManager::BuildClipTable() {
    // Emptied first because try_emplace would otherwise keep entries from an earlier build.
    GetClip.clear();
    for (const AudioElement& element : AudioElements) {
        GetClip.try_emplace(element.AudioType, element.Clip);  // the first entry for a sound wins
    }
}

engine::Sequence AudioManager::ApplySwitchesNextFrame() {
    // The stored switches reach the mixer one frame after waking; until then it keeps the volumes
    // it had.
    co_await engine::NextFrame();
    ApplySound();
    ApplyMusic();
}

void AudioManager::ApplySound() {
    // One switch drives two groups that keep separate levels: with the defaults, on gives -13.3 dB
    // to SFX and -20.3 dB to InGame, while off gives both the silent level.
    const bool enabled = SoundEnabled();
    SetGroupVolume(Group::SFX, enabled, SFXAudioVal);
    SetGroupVolume(Group::InGame, enabled, InGameSFXAudioVal);
}

void AudioManager::ApplyMusic() {
    SetGroupVolume(Group::Music, MusicEnabled(), MusicAudioVal);
}

void AudioManager::SetGroupVolume(Group group, bool enabled, float decibels) {
    if (AudioMixer) {
        // Only the mixer is changed; the level itself stays in its member, so switching on again
        // restores it.
        AudioMixer->SetFloat(engine::EnumName(group), enabled ? decibels : engine::kMixerSilentDb);
    }
}

engine::AssetRef<engine::AudioClip> AudioManager::Clip(::AudioType type, bool reportMissing) const {
    const auto found = GetClip.find(type);
    if (found != GetClip.end()) {
        // An entry whose clip was left empty counts as found, so it comes back null without an
        // error even when `reportMissing` is set.
        return found->second;
    }
    if (reportMissing && type != AudioType::None) {
        engine::Log::Error("This key does not exist ---> " + std::string(engine::EnumName(type)), this);
    }
    return nullptr;
}

engine::AssetRef<engine::AudioClip> AudioManager::ClipFor(::AudioType type,
                                                          const engine::AudioSource* source) const {
    // The source is checked first, so a call lacking both source and clip logs only the missing
    // source.
    return HasSource(source, type) ? Clip(type, true) : nullptr;
}

bool AudioManager::HasSource(const engine::AudioSource* source, ::AudioType type) {
    if (source == nullptr) {
        engine::Log::Error("Please attach an audiosource to the object attempting to play sound clip of " +
                           std::string(engine::EnumName(type)) + " ");
        return false;
    }
    return true;
}

void AudioManager::SetRandomPitch(engine::AudioSource& source) const {
    // With both limits at their default of 1 the pitch is always 1; variation needs a wider range
    // in the content.
    source.pitch = engine::Random::Range(LowPitch, HighPitch);
}

// Shared by the interface and engine loops. A missing clip is passed over in silence, but a
// missing source is still an error.
void AudioManager::PlayLoopedDelayed(::AudioType type, engine::AudioSource* source, float delay) {
    const engine::AssetRef<engine::AudioClip> clip = Clip(type, false);
    if (clip && HasSource(source, type)) {
        source->clip = clip;
        source->loop = true;
        source->PlayDelayed(delay);
    }
}

void AudioObjectScript::PlayPitchedAudio(::AudioType type, const engine::Vec3& position) {
    Owner().SetPosition(position);
    Play(type, false);
}

void AudioObjectScript::PlayPitchedAudioTargeted(::AudioType type, engine::SceneObject& target) {
    // The object isn't moved here; FrameStep brings it to the target and keeps it there.
    TargetTransform = target;
    Play(type, false);
}

void AudioObjectScript::PlayLoopingAudio(::AudioType type, const engine::Vec3& position) {
    Owner().SetPosition(position);
    Play(type, true);
}

void AudioObjectScript::PlayLoopingAudioTargeted(::AudioType type, engine::SceneObject& target) {
    TargetTransform = target;
    Play(type, true);
}

void AudioObjectScript::DisableObject() {
    // Target, clip and loop flag are cleared so that the next user of this pooled object starts
    // without them. Listeners of OnAudioEnd run after that but before the switch-off, so they find
    // the object still active and its clip already gone.
    TargetTransform.Reset();
    if (engine::AudioSource* source = AudioSource.Get()) {
        source->clip = nullptr;
        source->loop = false;
    }
    OnAudioEnd.Raise();
    Owner().SetActive(false);
}

void AudioObjectScript::WakeStep() {
    const IGameStatics* statics = IGameStatics::Instance();
    engine::AudioSource* source = AudioSource.Get();
    // Without the game statics the source keeps the roll-off it was authored with.
    if (statics != nullptr && source != nullptr) {
        source->rolloffMode = statics->AudioRollOfMode;
        source->minDistance = statics->AudioRollOfMinDistance;
        source->maxDistance = statics->AudioRollOfMaxDistance;
    }
}

void AudioObjectScript::FrameStep() {
    if (const engine::SceneObject* target = TargetTransform.Get()) {
        Owner().SetPosition(target->Position());
    }
}

void AudioObjectScript::DestroyStep() {
    OnAudioEnd.Clear();
}

void AudioObjectScript::Play(::AudioType type, bool looped) {
    // Where no manager is loaded the sound stays silent, and the object still goes back.
    if (AudioManager* manager = AudioManager::Instance()) {
        if (looped) {
            manager->PlayLoopedInGameSFX(type, AudioSource.Get());
        } else {
            manager->PlayInGameSFX(type, AudioSource.Get());
        }
    }
    // Started even if nothing could be played: the source is then silent, so the object goes back
    // after one frame and the release delay.
    StartSequence(ReleaseWhenSilent());
}

engine::Sequence AudioObjectScript::ReleaseWhenSilent() {
    co_await engine::NextFrame();
    // The reference is tested again at each check, so losing the source ends the wait instead of
    // reading through null.
    co_await engine::WaitWhile([this] { return AudioSource && AudioSource->IsPlaying(); });
    co_await engine::WaitSeconds(kReleaseDelay);
    DisableObject();
}

void AudioElement::Describe(engine::TypeBuilder<AudioElement>& type) {
    type.Field("AudioName", &AudioElement::AudioName)
        .Field("AudioType", &AudioElement::AudioType)
        .Field("Clip", &AudioElement::Clip);
}

// GetClip is not described because WakeStep derives it from AudioElements.
void AudioManager::Describe(engine::TypeBuilder<AudioManager>& type) {
    type.Field("SFXAudioVal", &AudioManager::SFXAudioVal)
        .Field("InGameSFXAudioVal", &AudioManager::InGameSFXAudioVal)
        .Field("MusicAudioVal", &AudioManager::MusicAudioVal)
        .Field("AudioMixer", &AudioManager::AudioMixer)
        .Field("MusicSource", &AudioManager::MusicSource)
        .Field("SFXSource", &AudioManager::SFXSource)
        .Field("EngineAudioSource", &AudioManager::EngineAudioSource)
        .Field("AudioElements", &AudioManager::AudioElements)
        .Field("LowPitch", &AudioManager::LowPitch)
        .Field("HighPitch", &AudioManager::HighPitch);
}

void AudioObjectScript::Describe(engine::TypeBuilder<AudioObjectScript>& type) {
    type.Field("AudioSource", &AudioObjectScript::AudioSource);
}
