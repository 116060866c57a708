/*
 * Plays audio sources against a null device that keeps a record of what sounds and what has
 * sounded. Time moves in 0.1 s frames, so a sound's end shows as a number of ticks. The device
 * answers two questions: the sounding list holds what can be heard now, while the history keeps
 * what was started, even after it ends. Most cases start a sound, change the source, its object or
 * the time scale, then compare both views with the source's own state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tests/audio/GameMixer.h"
#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // A clip is a name and a length in seconds. Clips and mixer are declared before the engine, so
    // they are destroyed after it and outlast the sources that point at them.
    AudioClip shot{"Bullet2", 0.25f};
    AudioClip engineLoop{"CarEngine2", 1.0f};
    AudioClip explosion{"Explosion1", 0.45f};
    GameMixer game;
    Engine engine{std::make_unique<FixedClock>(0.1)};
    SceneObject& car = SceneObject::Create("car");
    AudioSource& source = car.AddComponent<AudioSource>();

    NullAudioDevice& Device() { return NullAudioDevice::Get(); }

    std::vector<std::string> SoundingClips() {
        std::vector<std::string> clips;
        for (const SoundRecord& sound : Device().Sounding()) {
            clips.emplace_back(sound.clip);
        }
        return clips;
    }

    // Frames until the source stops playing, at most `limit`.
    int FramesUntilSilent(int limit = 100) {
        // The tick comes before the check, so the smallest answer is 1. A result of -1 means the
        // source was still playing at the limit.
        for (int frames = 1; frames <= limit; ++frames) {
            engine.Tick();
            if (!source.IsPlaying()) {
                return frames;
            }
        }
        return -1;
    }
};

TEST_F(AudioSourceTest, PlayRecordsWhatSoundsAndEndsAfterTheClipLength) {
    // One frame goes by first, so that the recorded start time of 0.1 s differs from zero.
    engine.Tick();
    car.SetPosition({3.0f, 0.0f, -2.0f});
    source.clip = &shot;
    source.outputGroup = &game.inGame;
    source.volume = 0.5f;
    source.pitch = 1.0f;
    source.Play();

    ASSERT_EQ(Device().History().size(), 1u);
    const SoundRecord& sound = Device().History()[0];
    EXPECT_EQ(sound.clip, "Bullet2");
    EXPECT_EQ(sound.group, "InGame");
    EXPECT_FLOAT_EQ(sound.volume, 0.5f);
    EXPECT_FLOAT_EQ(sound.pitch, 1.0f);
    EXPECT_EQ(sound.position, Vec3(3.0f, 0.0f, -2.0f));
    EXPECT_NEAR(sound.time, 0.1, 1e-9);
    EXPECT_FALSE(sound.oneShot);
    EXPECT_EQ(sound.source, &source);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(Device().IsSounding("Bullet2"));

    // 0.25 s of clip: still playing 0.2 s in, over by 0.3 s.
    EXPECT_EQ(FramesUntilSilent(), 3);
    EXPECT_FALSE(Device().IsSounding("Bullet2"));
    // The sound is over but its record stays, and playing out added no second one.
    EXPECT_EQ(Device().History().size(), 1u);
}

struct PitchCase {
    std::string name;
    float pitch;
    int frames;  // frames of 0.1 s until a 0.25 s clip has played out
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in Test a second time.
class PlaybackRate : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PlaybackRate, FollowsThePitchWhileTheSoundPlays) {
    source.clip = &shot;
    source.pitch = GetParam().pitch;
    source.Play();
    // The clip lasts 0.25 s divided by the size of the pitch: 0.125 s at 2 ends in the second
    // frame, 0.5 s at 0.5 in the fifth. A pitch of -1 takes as long as 1.
    EXPECT_EQ(FramesUntilSilent(), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PlaybackRate,
                         ::testing::Values(PitchCase{"normal", 1.0f, 3}, PitchCase{"double", 2.0f, 2},
                                           PitchCase{"half", 0.5f, 5}, PitchCase{"reversed", -1.0f, 3}),
                         CaseName{});

TEST_F(AudioSourceTest, APitchChangeMidwayChangesTheRestOfThePlayback) {
    source.clip = &engineLoop;
    source.Play();
    engine.RunFrames(5);  // half the clip at pitch 1
    source.pitch = 0.5f;  // the other half now takes a second
    // The rest is 0.5 s of clip at half speed, so 1 s or ten frames. An end time fixed when play
    // began would give five.
    EXPECT_EQ(FramesUntilSilent(), 10);
}

TEST_F(AudioSourceTest, ALoopPlaysUntilLoopingStopsAndThenRunsOut) {
    source.clip = &shot;
    source.loop = true;
    source.Play();
    engine.RunFrames(20);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(Device().History()[0].loop);
    // 2.0 s played is 8 whole loops; the ninth ends 0.25 s on.
    source.loop = false;
    EXPECT_EQ(FramesUntilSilent(), 3);
    // However many times it goes round, a looping sound is a single record.
    EXPECT_EQ(Device().History().size(), 1u);
}

TEST_F(AudioSourceTest, ClearingOrChangingTheClipEndsItsSoundAtOnce) {
    source.clip = &engineLoop;
    source.loop = true;
    source.Play();
    engine.Tick();
    source.clip = nullptr;
    // Checked without a tick in between: the assignment itself has to silence the source.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(SoundingClips().empty());

    source.clip = &engineLoop;
    source.Play();
    source.clip = &explosion;  // assigned, not played
    EXPECT_FALSE(source.IsPlaying());
    engine.Tick();
    EXPECT_TRUE(SoundingClips().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndLeaveItAlone) {
    source.clip = &engineLoop;
    source.loop = true;
    source.volume = 0.8f;
    source.Play();
    source.PlayOneShot(&shot, 0.5f);
    // Puts the two shots 0.1 s apart, so that one can end while the other still sounds.
    engine.Tick();
    source.PlayOneShot(&shot);

    EXPECT_EQ(source.clip, &engineLoop);
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"CarEngine2", "Bullet2", "Bullet2"}));
    ASSERT_EQ(Device().History().size(), 3u);
    EXPECT_TRUE(Device().History()[1].oneShot);
    // A one-shot plays once even though its source is set to loop.
    EXPECT_FALSE(Device().History()[1].loop);
    // The source's volume times the shot's scale: 0.8 * 0.5 = 0.4. The second shot gives no scale
    // and plays at the full 0.8.
    EXPECT_FLOAT_EQ(Device().History()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(Device().History()[2].volume, 0.8f);

    engine.RunFrames(2);  // the first shot is over, the second ends a frame later
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"CarEngine2", "Bullet2"}));
    // Playing the clip again restarts it without cutting the shot in progress.
    source.Play();
    // The restarted clip is a new sound, so it moves behind the shot in the list. Stop, unlike
    // Play, ends the shots as well.
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"Bullet2", "CarEngine2"}));
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(SoundingClips().empty());
}

TEST_F(AudioSourceTest, ADelayedPlayBeginsAfterTheDelayAndCountsAsPlayingMeanwhile) {
    source.clip = &explosion;
    source.PlayDelayed(0.5f);
    EXPECT_TRUE(source.IsPlaying());
    engine.RunFrames(4);
    // Nothing is recorded while the source waits, although it already says it is playing. The
    // fifth frame reaches 0.5 s and starts the sound.
    EXPECT_TRUE(Device().History().empty());
    engine.Tick();
    ASSERT_EQ(Device().History().size(), 1u);
    EXPECT_NEAR(Device().History()[0].time, 0.5, 1e-9);
    // A second call restarts the wait; the first never sounds again.
    source.PlayDelayed(0.5f);
    engine.RunFrames(5);
    ASSERT_EQ(Device().History().size(), 2u);
    EXPECT_NEAR(Device().History()[1].time, 1.0, 1e-9);
    // The 0.45 s clip needs five frames from its start at 1.0 s.
    EXPECT_EQ(FramesUntilSilent(), 5);
}

TEST_F(AudioSourceTest, PlaysOnInRealTimeWhileGameTimeIsStopped) {
    source.clip = &shot;
    source.Play();
    Time::SetTimeScale(0.0f);
    // Three frames, just as at normal speed: playback does not follow the time scale.
    EXPECT_EQ(FramesUntilSilent(), 3);
}

TEST_F(AudioSourceTest, AMutedSourcePlaysOnUnheardAndAPausedOneHoldsItsPlace) {
    source.clip = &explosion;
    source.Play();
    source.mute = true;
    engine.Tick();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(Device().IsSounding("Explosion1"));
    source.mute = false;
    // Unmuting is heard at once, without a tick, because the sound never stopped running.
    EXPECT_TRUE(Device().IsSounding("Explosion1"));

    engine.Tick();  // 0.2 s of 0.45 s played
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(SoundingClips().empty());
    engine.RunFrames(10);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // 0.45 - 0.2 = 0.25 s is left, so three frames. The muted frame counted as played and the ten
    // paused ones did not; had muting held the sound back, it would take four.
    EXPECT_EQ(FramesUntilSilent(), 3);
}

TEST_F(AudioSourceTest, SwitchingTheSourceOffStopsItAndASwitchedOffSourcePlaysNothing) {
    source.clip = &engineLoop;
    source.loop = true;
    source.Play();
    source.PlayOneShot(&shot);
    car.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(SoundingClips().empty());

    LogCapture log;
    source.Play();
    source.PlayOneShot(&shot);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "An audio source that is switched off cannot play"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot play a one-shot"));
    // The two records date from before the switch-off. The refused calls log a warning and add
    // none.
    EXPECT_EQ(Device().History().size(), 2u);

    car.SetActive(true);
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayOneShot was given no clip"));
    // Switching the object on again does not bring the old loop back.
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TheSoundsOfADestroyedSourceEnd) {
    source.clip = &engineLoop;
    source.loop = true;
    source.Play();
    Destroy(car);
    EXPECT_TRUE(SoundingClips().empty());
    engine.Tick();
    EXPECT_TRUE(SoundingClips().empty());
    // The record outlives the source, and its pointer has been cleared instead of left dangling.
    EXPECT_EQ(Device().History()[0].source, nullptr);
}

TEST_F(AudioSourceTest, TheHistoryKeepsTheLatestSoundsInOrderWithNamesThatOutliveTheirClips) {
    // At a volume of 1 the scale passed to PlayOneShot is the recorded volume, which lets the loop
    // below number its sounds.
    source.volume = 1.0f;
    auto passing = std::make_unique<AudioClip>("PassingBy", 0.1f);
    source.PlayOneShot(passing.get());
    engine.RunFrames(2);
    // The clip has played out and is now destroyed, so the record must hold its own copy of the
    // name.
    passing.reset();
    EXPECT_EQ(Device().History().back().clip, "PassingBy");

    const std::size_t limit = NullAudioDevice::kHistoryLimit;
    for (std::size_t i = 1; i <= limit; ++i) {
        source.PlayOneShot(&shot, static_cast<float>(i));
    }
    const SoundHistory& history = Device().History();
    ASSERT_EQ(history.size(), limit);
    // One sound more than the limit was played, so the oldest was dropped. Sounds 1 to the limit
    // remain, and the one at index i has volume i + 1.
    EXPECT_EQ(history.front().volume, 1.0f);
    EXPECT_EQ(history[limit / 2].volume, static_cast<float>(limit / 2 + 1));
    EXPECT_EQ(history.back().volume, static_cast<float>(limit));
    EXPECT_EQ(history.back().clip, "Bullet2");
    EXPECT_THROW(static_cast<void>(history.at(limit)), std::out_of_range);
}

TEST_F(AudioSourceTest, TheListenerIsTheFirstLiveOne) {
    EXPECT_EQ(Device().Listener(), nullptr);
    AudioListener& off = SceneObject::Create("spare camera").AddComponent<AudioListener>();
    // The spare listener was created first, so it would be chosen if disabled ones were not passed
    // over.
    off.SetEnabled(false);
    AudioListener& on = SceneObject::Create("main camera").AddComponent<AudioListener>();
    EXPECT_EQ(Device().Listener(), &on);
}

}  // namespace
}  // namespace engine::testing
