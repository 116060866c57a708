/*
 * Checks the sound switches, the sound table, the ways of playing a sound and the pooled audio
 * objects. Switch tests write device preferences and read the mixer's levels, with a tick between
 * waking and reading. Playing tests call AudioManager or an AudioObjectScript, let frames run, and
 * then look at the audio device's history or at what is sounding. Some use the pack's manager with
 * its whole table, others a manager with a small table of their own, so that a missing or doubled
 * entry can be arranged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "combat/scene/AudioManager.h"
#include "combat/tests/CombatScene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tests/core/CaseName.h"

namespace combat::testing {
namespace {

class AudioManagerTest : public CombatSceneTest {
protected:
    engine::AudioClip* Clip(const std::string& name) const {
        return content_->FindAsset<engine::AudioClip>("Audio/Clips/" + name);
    }

    float Volume(std::string_view parameter) const {
        // Starts at a level that no test expects, so a parameter the mixer leaves unwritten cannot
        // pass as 0.
        float decibels = 99.0f;
        content_->FindAsset<engine::AudioMixer>("Audio/Mixer")->GetFloat(parameter, decibels);
        return decibels;
    }

    // The pack's manager, with the whole sound table.
    AudioManager& PackManager() { return *Instantiate("Audio/AudioManager").GetComponent<AudioManager>(); }

    // A manager of the given table, with an interface source and a music source of its own.
    AudioManager& ManagerOf(std::vector<AudioElement> table) {
        // Lasts until the return, so the sources and the table are in place before the manager
        // wakes.
        const engine::ConstructionScope wakeOnceBuilt;
        SceneObject& object = SceneObject::Create("AudioManager");
        AudioManager& manager = object.AddComponent<AudioManager>();
        manager.SFXSource = SceneObject::Create("SFX", &object).AddComponent<engine::AudioSource>();
        manager.MusicSource = SceneObject::Create("Music", &object).AddComponent<engine::AudioSource>();
        manager.AudioElements = std::move(table);
        return manager;
    }

    engine::AudioSource& CarSource() {
        return SceneObject::Create("Car").AddComponent<engine::AudioSource>();
    }
};

// Just a missing value and 1 count as on; a stored 2 is off like 0, so the switch is not a test
// for non-zero.
struct SwitchCase {
    std::string name;
    std::optional<int> stored;  // under both keys; none leaves them unset
    bool on;
};

class AudioSwitchTable : public AudioManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AudioSwitchTable, TheStoredSwitchesReachTheMixerOneFrameAfterWaking) {
    const SwitchCase& c = GetParam();
    if (c.stored) {
        platform::Preferences::Device().SetInt("Sound-Enabled", *c.stored);
        platform::Preferences::Device().SetInt("Music-Enabled", *c.stored);
    }
    // The switches can be read right after waking, but the mixer keeps its 0 dB until the first
    // tick.
    AudioManager& manager = PackManager();
    EXPECT_EQ(manager.SoundEnabled(), c.on);
    EXPECT_EQ(manager.MusicEnabled(), c.on);
    EXPECT_EQ(Volume("SFX"), 0.0f) << "nothing is set while the scene wakes";

    engine_->Tick();
    // Off means -80 dB for each of the three groups, while on gives each its own level. The master
    // level stays at 0 in both cases.
    EXPECT_FLOAT_EQ(Volume("SFX"), c.on ? -13.3f : -80.0f);
    EXPECT_FLOAT_EQ(Volume("InGame"), c.on ? -20.3f : -80.0f);
    EXPECT_FLOAT_EQ(Volume("Music"), c.on ? 0.2f : -80.0f);
    EXPECT_EQ(Volume("Master"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, AudioSwitchTable,
                         ::testing::Values(SwitchCase{"never stored", std::nullopt, true},
                                           SwitchCase{"stored 1", 1, true}, SwitchCase{"stored 0", 0, false},
                                           SwitchCase{"stored 2", 2, false}),
                         engine::testing::CaseName{});

TEST_F(AudioManagerTest, WritingASwitchStoresItAndSetsTheMixerAtOnce) {
    platform::Preferences::Device().SetInt("Sound-Enabled", 0);
    AudioManager& manager = PackManager();
    // Lets the stored 0 reach the mixer first, so the levels read after the setters, with no tick
    // between, are the setters' own work.
    engine_->Tick();
    ASSERT_EQ(Volume("SFX"), -80.0f);

    manager.SetSoundEnabled(true);
    EXPECT_EQ(platform::Preferences::Device().GetInt("Sound-Enabled"), 1);
    EXPECT_FLOAT_EQ(Volume("SFX"), -13.3f);
    EXPECT_FLOAT_EQ(Volume("InGame"), -20.3f);

    manager.SetMusicEnabled(false);
    // The fallback of 1 matters: if the setter had stored nothing, this would read 1 and fail.
    EXPECT_EQ(platform::Preferences::Device().GetInt("Music-Enabled", 1), 0);
    EXPECT_FLOAT_EQ(Volume("Music"), -80.0f);
    EXPECT_TRUE(manager.SoundEnabled());
}

TEST_F(AudioManagerTest, TheFirstTableEntryForASoundWins) {
    // Both entries have the same key but different clips, so the clip in the device's history
    // tells which one was found.
    AudioManager& manager =
        ManagerOf({{"coins", AudioType::Coins, Clip("Coins")}, {"later", AudioType::Coins, Clip("Bullet1")}});
    manager.PlaySfx(AudioType::Coins);
    engine_->Tick();
    ASSERT_EQ(Device().History().size(), 1u);
    EXPECT_EQ(Device().History().back().clip, "Coins");
    EXPECT_TRUE(Device().History().back().oneShot);
}

TEST_F(AudioManagerTest, NoneIsSilentAndAMissingSoundOrSourceIsReported) {
    AudioManager& manager = ManagerOf({{"coins", AudioType::Coins, Clip("Coins")}});
    engine::AudioSource& car = CarSource();
    engine::LogCapture log;

    manager.PlaySfx(AudioType::None);
    manager.PlayInGameSFX(AudioType::None, &car);
    manager.PlayInGameSFXOneShot(AudioType::None, &car);
    // TrainHorn is not in the table, yet music and looped interface sounds pass over it without a
    // log line, unlike PlaySfx below. This has to be checked before the calls that do log, while
    // the capture is still empty.
    manager.PlayMusic(AudioType::TrainHorn);
    manager.PlayLoopedUISFX(AudioType::TrainHorn, 0.0f);
    EXPECT_TRUE(log.Lines().empty());

    manager.PlaySfx(AudioType::TrainHorn);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "This key does not exist ---> TrainHorn"));
    manager.PlayInGameSFX(AudioType::Coins, nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Please attach an audiosource to the object attempting to play sound clip of Coins "));
    // A tick gives a wrongly started sound the chance to reach the device, so the empty history
    // means something.
    engine_->Tick();
    EXPECT_TRUE(Device().History().empty());
}

TEST_F(AudioManagerTest, InGameSoundsPlayOnTheCallersSource) {
    AudioManager& manager = PackManager();
    engine::AudioSource& car = CarSource();

    manager.PlayInGameSFX(AudioType::Bullet1, &car);
    EXPECT_EQ(car.clip.Get(), Clip("Bullet1"));
    // The pitch may lie anywhere within a tenth of normal, so a range is checked and not one
    // value.
    EXPECT_GE(car.pitch, 0.9f);
    EXPECT_LE(car.pitch, 1.1f);
    EXPECT_FALSE(car.loop);

    manager.PlayInGameSFXOneShot(AudioType::Explosion1, &car);
    EXPECT_EQ(car.clip.Get(), Clip("Bullet1")) << "a one-shot leaves the source's clip alone";
    engine_->Tick();
    EXPECT_TRUE(Device().IsSounding("Bullet1"));
    EXPECT_TRUE(Device().IsSounding("Explosion1"));

    // Undoes the varied pitch of the first sound, so the check at the end shows that the looped
    // call leaves the pitch at 1.
    car.pitch = 1.0f;
    manager.PlayLoopedInGameSFX(AudioType::LoopingFire, &car);
    EXPECT_EQ(car.clip.Get(), Clip("LoopingFire"));
    EXPECT_TRUE(car.loop);
    EXPECT_EQ(car.pitch, 1.0f);
}

TEST_F(AudioManagerTest, MusicStartsHalfASecondAfterTheCallAndACallAgainRestartsIt) {
    AudioManager& manager = PackManager();
    // The delay is measured on the unscaled clock and again by counting frames. Both may be off by
    // one frame, since a start is noticed only at a frame.
    const double called = engine::Time::UnscaledTimeExact();
    manager.PlayMusic(AudioType::Gameplay);
    const int frames = FramesUntil([&] { return Device().IsSounding("Gameplay"); });
    EXPECT_NEAR(Device().History().back().time - called, 0.5, kFrameSeconds + 1e-6);
    EXPECT_NEAR(frames * kFrameSeconds, 0.5, kFrameSeconds + 1e-6);

    engine_->RunFrames(30);
    // The same music is already playing, so a second history entry shows that the call starts it
    // anew and does not ignore the repeat.
    manager.PlayMusic(AudioType::Gameplay);
    engine_->RunFrames(20);
    EXPECT_EQ(Device().History().size(), 2u);
    EXPECT_EQ(Device().History().back().clip, "Gameplay");
}

TEST_F(AudioManagerTest, APositionalSoundGoesBackToItsPoolATenthOfASecondAfterItEnds) {
    // The rolloff settings are placed before the manager and the pools are made; the pooled source
    // is expected to carry these same values at the end.
    TestStatics& statics = SceneObject::Create("GameStatics").AddComponent<TestStatics>();
    statics.AudioRollOfMode = engine::RolloffMode::Linear;
    statics.AudioRollOfMinDistance = 2.0f;
    statics.AudioRollOfMaxDistance = 40.0f;
    Instantiate("Audio/AudioManager");
    PoolingManager& pools = Pools();
    pools.Initialize();
    AudioObjectScript& sound = *pools.AudioObjectsPooler->GetObject();
    int ends = 0;
    sound.OnAudioEnd.Add(std::function<void()>([&ends] { ++ends; }));

    sound.PlayPitchedAudio(AudioType::Explosion1, {3, 0, 3});
    const int frames = FramesUntil([&] { return !sound.Owner().ActiveSelf(); });

    // The pitch shortens or stretches the sound: a clip of 1 s at pitch 1.1 is over after about
    // 0.91 s. The pitch comes from the device's history, as the object chooses it itself.
    const double heard = Clip("Explosion1")->length / Device().History().back().pitch;
    EXPECT_NEAR(frames * kFrameSeconds, heard + 0.1, 2 * kFrameSeconds);
    EXPECT_EQ(Device().History().back().position, Vec3(3, 0, 3));
    EXPECT_EQ(ends, 1);
    // Back in the pool the source no longer holds the clip, and the end was reported exactly once.
    EXPECT_FALSE(sound.AudioSource->clip);
    EXPECT_EQ(sound.AudioSource->rolloffMode, engine::RolloffMode::Linear);
    EXPECT_EQ(sound.AudioSource->minDistance, 2.0f);
    EXPECT_EQ(sound.AudioSource->maxDistance, 40.0f);
}

TEST_F(AudioManagerTest, ALoopedSoundFollowsItsTargetUntilItsUserClearsTheClip) {
    Instantiate("Audio/AudioManager");
    PoolingManager& pools = Pools();
    pools.Initialize();
    SceneObject& flamethrower = SceneObject::Create("Flamethrower");
    AudioObjectScript& sound = *pools.AudioObjectsPooler->GetObject();
    sound.PlayLoopingAudioTargeted(AudioType::Flamethrower, flamethrower);

    // The target moves after the sound has started, so the position checked below can only come
    // from following it.
    flamethrower.SetPosition({5, 1, -2});
    engine_->RunFrames(90);  // twice the clip's length
    EXPECT_TRUE(sound.Owner().ActiveSelf());
    EXPECT_TRUE(sound.AudioSource->loop);
    EXPECT_EQ(sound.Owner().Position(), Vec3(5, 1, -2));

    // Clearing the clip is how a user ends a looped sound. The object then goes back after the
    // same tenth of a second and drops its target and loop flag, so neither carries over to the
    // next use.
    sound.AudioSource->clip = nullptr;
    const int frames = FramesUntil([&] { return !sound.Owner().ActiveSelf(); });
    EXPECT_NEAR(frames * kFrameSeconds, 0.1, 2 * kFrameSeconds);
    EXPECT_FALSE(sound.TargetTransform);
    EXPECT_FALSE(sound.AudioSource->loop);
}

}  // namespace
}  // namespace combat::testing
