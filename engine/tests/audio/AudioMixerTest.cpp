#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/tests/audio/GameMixer.h"
#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

TEST(AudioMixerTest, ExposedVolumesAreSetAndReadByNameWithinTheirRange) {
    GameMixer game;
    EXPECT_TRUE(game.mixer.SetFloat("SFX", -13.3f));
    EXPECT_TRUE(game.mixer.SetFloat("Music", -100.0f));
    EXPECT_TRUE(game.mixer.SetFloat("InGame", 35.0f));
    float decibels = 1.0f;
    EXPECT_TRUE(game.mixer.GetFloat("SFX", decibels));
    EXPECT_FLOAT_EQ(decibels, -13.3f);
    EXPECT_FLOAT_EQ(game.music->VolumeDb(), -80.0f);
    EXPECT_FLOAT_EQ(game.inGame->VolumeDb(), 20.0f);
    EXPECT_FLOAT_EQ(game.master->VolumeDb(), 0.0f);

    EXPECT_FALSE(game.mixer.SetFloat("Voices", -10.0f));
    EXPECT_FALSE(game.mixer.GetFloat("Voices", decibels));
    EXPECT_FLOAT_EQ(decibels, -13.3f);
}

struct MatchCase {
    std::string name;
    std::string subPath;
    std::vector<std::string> paths;
};

class FindMatchingGroups : public ::testing::TestWithParam<MatchCase> {};

TEST_P(FindMatchingGroups, FindsEveryGroupWhosePathHoldsTheSubPath) {
    GameMixer game;
    std::vector<std::string> found;
    for (const AudioMixerGroup* group : game.mixer.FindMatchingGroups(GetParam().subPath)) {
        found.push_back(group->Path());
    }
    EXPECT_EQ(found, GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    SubPaths, FindMatchingGroups,
    ::testing::Values(
        MatchCase{"child by name", "InGame", {"Master/InGame"}},
        MatchCase{"root finds all", "Master", {"Master", "Master/SFX", "Master/InGame", "Master/Music"}},
        MatchCase{"full path", "Master/Music", {"Master/Music"}}, MatchCase{"unknown", "Voices", {}}),
    CaseName{});

TEST(AudioMixerTest, RefusesAParameterExposedTwiceAndAParentOfAnotherMixer) {
    GameMixer game;
    AudioMixer other;
    LogCapture log;
    EXPECT_EQ(game.mixer.AddGroup("Engines", game.sfx, "SFX"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "exposes \"SFX\", which another group exposes already"));
    EXPECT_EQ(other.AddGroup("Stray", game.master), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Mixer group \"Stray\" names a parent group of another mixer"));
    EXPECT_EQ(game.mixer.Groups().size(), 4u);
    EXPECT_TRUE(other.Groups().empty());
}

}  // namespace
}  // namespace engine::testing
