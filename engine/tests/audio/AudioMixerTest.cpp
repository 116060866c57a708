/*
 * Checks a mixer's named volumes, its search for groups by path and its report of groups that do
 * not fit together. The tests start from a ready-made game mixer with a master group and three
 * children, and change it in memory. Searching runs as a table of cases, and the problem report is
 * compared as a whole list, so order and wording both count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/tests/audio/GameMixer.h"
#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

TEST(AudioMixerTest, ExposedVolumesAreSetAndReadByNameWithinTheirRange) {
    GameMixer game;
    EXPECT_TRUE(game.mixer.SetFloat("SFX", -13.3f));
    // Values out of range are accepted and clamped: -100 becomes -80 and 35 becomes 20, and the
    // call still returns true.
    EXPECT_TRUE(game.mixer.SetFloat("Music", -100.0f));
    EXPECT_TRUE(game.mixer.SetFloat("InGame", 35.0f));
    float decibels = 1.0f;
    EXPECT_TRUE(game.mixer.GetFloat("SFX", decibels));
    EXPECT_FLOAT_EQ(decibels, -13.3f);
    EXPECT_FLOAT_EQ(game.music.volume, -80.0f);
    EXPECT_FLOAT_EQ(game.inGame.volume, 20.0f);
    EXPECT_FLOAT_EQ(game.master.volume, 0.0f);

    EXPECT_FALSE(game.mixer.SetFloat("Voices", -10.0f));
    EXPECT_FALSE(game.mixer.GetFloat("Voices", decibels));
    // A failed read leaves the output as it was, here the value from the earlier successful read.
    EXPECT_FLOAT_EQ(decibels, -13.3f);
}

struct MatchCase {
    std::string name;
    std::string subPath;
    std::vector<std::string> paths;
};

class FindMatchingGroups : public ::testing::TestWithParam<MatchCase> {};

// The text may match anywhere in the path, so "Master" finds the children too, as their paths
// begin with it. Results keep the mixer's own order.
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

TEST(AudioMixerTest, ReportsWhatDoesNotFitTogether) {
    GameMixer game;
    EXPECT_TRUE(game.mixer.Problems().empty());

    AudioMixerGroup stray{"Stray", nullptr, ""};
    AudioMixerGroup engines{"Engines", &stray, "SFX"};
    AudioMixerGroup loud{"Loud", &game.master, ""};
    loud.volume = 30.0f;
    AudioMixerGroup left{"Left", nullptr, ""};
    AudioMixerGroup right{"Right", &left, ""};
    // Set afterwards, since each of the two groups needs the other to exist before the cycle can
    // close.
    left.parent = &right;
    // Positions count from 0, so after the four game groups the null entry is number 6. "Right" is
    // not listed either, but its cycle with "Left" is the one problem reported for that pair.
    game.mixer.groups.insert(game.mixer.groups.end(), {&engines, &game.sfx, nullptr, &loud, &left});

    const std::vector<std::string> expected{
        "group \"Engines\" has the parent \"Stray\", which the mixer does not list",
        "group \"Engines\" exposes \"SFX\", which another group exposes already",
        "group \"SFX\" is listed twice",
        "group 6 is empty",
        "group \"Loud\" has a volume outside -80 to 20 dB",
        "the parents of group \"Left\" go round in a cycle"};
    EXPECT_EQ(game.mixer.Problems(), expected);
    EXPECT_EQ(left.Path(), "Right/Left");  // a walk round the cycle stops
}

}  // namespace
}  // namespace engine::testing
