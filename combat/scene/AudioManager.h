#pragma once
// All sound of a scene goes through its AudioManager, which maps a sound name to a clip and plays it:
// interface one-shots on a source of its own, in-game sounds on the 3D source of the object that
// makes them, looped interface sounds and music. It also holds the user's sound and music switches,
// kept in the device store and applied to the mixer. Sounds without a source of their own play on a
// pooled AudioObjectScript, which gives itself back to its pool once its sound has ended.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/ObjectPooler.h"
#include "common/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"

// Every sound name in value order; the list also gives each its name.
#define COMBAT_AUDIO_TYPES(X)  \
    X(NavigationButton)        \
    X(CarEngine1)              \
    X(CarEngine2)              \
    X(Explosion1)              \
    X(Explosion2)              \
    X(Bullet1)                 \
    X(Bullet2)                 \
    X(PropNoise1)              \
    X(PropNoise2)              \
    X(BrokenJar)               \
    X(CarEquip)                \
    X(Coins)                   \
    X(MainTheme)               \
    X(Gameplay)                \
    X(UIButton2)               \
    X(MenuSlide)               \
    X(ItemDrop)                \
    X(ItemEquip)               \
    X(BuySound)                \
    X(Explosion3)              \
    X(LowDing)                 \
    X(RoulleteSpin)            \
    X(RefusePurchase)          \
    X(None)                    \
    X(MediumDing)              \
    X(HighDing)                \
    X(LevelUpInGame)           \
    X(Heal)                    \
    X(LoseInGame)              \
    X(WinInGame)               \
    X(SmallReward)             \
    X(MusicalTimerCountdown)   \
    X(LevelUpUI)               \
    X(CountDownThree)          \
    X(CountDownTwo)            \
    X(CountDownOne)            \
    X(CountDownGO)             \
    X(AreaUnlocked)            \
    X(BossDefeated)            \
    X(LevelComplete)           \
    X(LoopingFire)             \
    X(BubblingLiquid)          \
    X(WaterPlopSound)          \
    X(SingualWarningSound)     \
    X(ShootRocket)             \
    X(BoxDrop)                 \
    X(BoxOpen)                 \
    X(Glitter)                 \
    X(Package)                 \
    X(CarUpgrade)              \
    X(RocketfireLoop)          \
    X(GarageDoorClosing)       \
    X(ActivateShield)          \
    X(ActivateDamageBoost)     \
    X(Weeeeeeee)               \
    X(Flamethrower)            \
    X(ShockWave)               \
    X(EndScreenShine)          \
    X(CarBeep)                 \
    X(CarIgnition)             \
    X(AcidSpecial)             \
    X(GhostSpecial)            \
    X(FireSpecial)             \
    X(WaveSpecial)             \
    X(LightningSpecial)        \
    X(RocketsSpecial)          \
    X(NewRecord)               \
    X(HealthDrop)              \
    X(TrainAnticipation)       \
    X(TrainShoot)              \
    X(TrainBigBulletShoot)     \
    X(TrainRocketLauncher)     \
    X(TrainHorn)               \
    X(TrainMedBulletExplosion) \
    X(TrainDoorsOpening)       \
    X(BoxProp)                 \
    X(WooodCrashProp)          \
    X(SlammingAttack)          \
    X(VehicleCollision)        \
    X(SpecialAttackReady)

// A sound name. None is silence: asking for it plays nothing and reports nothing.
enum class AudioType {
#define COMBAT_AUDIO_TYPE_VALUE(name) name,
    COMBAT_AUDIO_TYPES(COMBAT_AUDIO_TYPE_VALUE)
#undef COMBAT_AUDIO_TYPE_VALUE
};

constexpr auto NamesOf(AudioType) {
#define COMBAT_AUDIO_TYPE_NAME(name) {AudioType::name, #name},
    return engine::EnumNames<AudioType>({COMBAT_AUDIO_TYPES(COMBAT_AUDIO_TYPE_NAME)});
#undef COMBAT_AUDIO_TYPE_NAME
}

// One entry of the sound table.
struct AudioElement {
    static void Describe(engine::TypeBuilder<AudioElement>& type);

    std::string AudioName;  // a label for whoever edits the table; nothing reads it
    ::AudioType AudioType = AudioType::None;
    engine::AssetRef<engine::AudioClip> Clip;
};

class AudioManager : public Brackwyn::Common::Instancer<AudioManager> {
public:
    static void Describe(engine::TypeBuilder<AudioManager>& type);

    // The mixer's exposed volumes, each under its member's name; Master is never set here.
    enum class Group { Master = 0, SFX = 1, InGame = 2, Music = 3 };
    friend constexpr auto NamesOf(Group) {
        return engine::EnumNames<Group>({{Group::Master, "Master"},
                                         {Group::SFX, "SFX"},
                                         {Group::InGame, "InGame"},
                                         {Group::Music, "Music"}});
    }

    // Mixer volumes in decibels while the switch is on.
    float SFXAudioVal = -13.3f;
    float InGameSFXAudioVal = -20.3f;
    float MusicAudioVal = 0.2f;
    engine::AssetRef<engine::AudioMixer> AudioMixer;
    engine::Ref<engine::AudioSource> MusicSource;
    engine::Ref<engine::AudioSource> SFXSource;                          // interface sounds
    engine::Ref<engine::AudioSource> EngineAudioSource;                  // a spare engine loop
    std::vector<AudioElement> AudioElements;                             // the sound table
    std::map<::AudioType, engine::AssetRef<engine::AudioClip>> GetClip;  // built from the table at wake
    float LowPitch = 1.0f;  // range of the random pitch of in-game sounds
    float HighPitch = 1.0f;

    // The switches, stored under "Sound-Enabled" and "Music-Enabled" (on only while they hold 1);
    // setting one stores it and applies it to the mixer at once.
    bool SoundEnabled() const;
    void SetSoundEnabled(bool enabled);
    bool MusicEnabled() const;
    void SetMusicEnabled(bool enabled);

    // An interface one-shot.
    void PlaySfx(::AudioType type);
    // The clip becomes the source's own, at a random pitch, restarting whatever it played.
    void PlayInGameSFX(::AudioType type, engine::AudioSource* source);
    // At a random pitch over whatever the source plays, leaving its clip alone.
    void PlayInGameSFXOneShot(::AudioType type, engine::AudioSource* source);
    // The clip becomes the source's own, looped; the pitch is left as it is.
    void PlayLoopedInGameSFX(::AudioType type, engine::AudioSource* source);
    // A looped interface sound after `delay` seconds; StopUISFXLoop ends it.
    void PlayLoopedUISFX(::AudioType type, float delay);
    void StopUISFXLoop();
    // PlayLoopedUISFX on the spare engine source.
    void PlayEngineSFX(::AudioType type, float delay);
    // The music's clip, starting half a second from now.
    void PlayMusic(::AudioType type);

    void WakeStep() override;

private:
    void BuildClipTable();
    engine::Sequence ApplySwitchesNextFrame();
    void ApplySound();
    void ApplyMusic();
    void SetGroupVolume(Group group, bool enabled, float decibels);
    // The clip of a sound, or null; with `reportMissing` a missing one is an error (None never is).
    engine::AssetRef<engine::AudioClip> Clip(::AudioType type, bool reportMissing) const;
    // The clip of a sound for a caller's source; null, with an error, when either is missing.
    engine::AssetRef<engine::AudioClip> ClipFor(::AudioType type, const engine::AudioSource* source) const;
    // A missing source is an error naming the sound.
    static bool HasSource(const engine::AudioSource* source, ::AudioType type);
    void SetRandomPitch(engine::AudioSource& source) const;
    void PlayLoopedDelayed(::AudioType type, engine::AudioSource* source, float delay);
};

// A pooled positional sound: it plays once or in a loop where it is put or on an object it follows,
// and gives itself back to its pool 0.1 s of game time after its sound has stopped. A looped sound
// stops when its user clears the source's clip.
class AudioObjectScript : public Brackwyn::Common::PoolObjectBase {
public:
    static void Describe(engine::TypeBuilder<AudioObjectScript>& type);

    engine::Ref<engine::AudioSource> AudioSource;      // its own 3D source
    engine::Ref<engine::SceneObject> TargetTransform;  // followed while set
    engine::Event<> OnAudioEnd;                        // raised when it gives itself back

    void PlayPitchedAudio(AudioType type, const engine::Vec3& position);
    void PlayPitchedAudioTargeted(AudioType type, engine::SceneObject& target);
    void PlayLoopingAudio(AudioType type, const engine::Vec3& position);
    void PlayLoopingAudioTargeted(AudioType type, engine::SceneObject& target);
    // Gives the object back to its pool at once.
    void DisableObject();

    void WakeStep() override;
    void FrameStep() override;
    void DestroyStep() override;

private:
    void Play(AudioType type, bool looped);
    engine::Sequence ReleaseWhenSilent();
};
