// The pack's check of the timelines the in-run flow needs, on a copy of the game's interface assets.

#include "hud/FlowTimelines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/tests/content/TestTypes.h"
#include "hud/HudContent.h"
#include "testkit/PackLoading.h"

namespace hud::testing {
namespace {

// One timeline rewrite and its outcome. The clip, events and error are either all null, for the
// untouched pack, or all set.
struct TimelineCase {
    const char* name;
    const char* clip;    // rewritten below assets/Interface/; none for the shipped pack
    const char* events;  // its events
    const char* error;   // a part of the one error; none when the pack loads
};

// Each case loads a fresh copy of the interface assets with at most one clip replaced, so a
// reported error can only come from that clip.
TEST(FlowTimelinesTest, ATimelineTheFlowNeedsMayNeitherLackItsEventNorHoldItTwice) {
    // The two count-down names are alternatives for one call and are counted together: one
    // CallWaveFunc plus one CallWaveBarGlow makes 2, and PlayThree alone makes 0. The transition
    // is the reverse case, where a single wave call is already one too many.
    const TimelineCase cases[] = {
        {"the shipped timelines", nullptr, nullptr, nullptr},
        {"a count-down that calls no wave", "Waves/FirstWave",
         R"([{"time": 0, "functionName": "PlayThree"}])",
         "the first wave's count-down (state \"Play\" of Interface/Waves/FirstWaveAnimator) holds 0 of "
         "CallWaveFunc or CallWaveBarGlow; it must hold exactly 1"},
        {"a count-down that calls two waves", "Waves/FirstWave",
         R"([{"time": 1, "functionName": "CallWaveFunc"}, {"time": 2, "functionName": "CallWaveBarGlow"}])",
         "holds 2 of CallWaveFunc or CallWaveBarGlow"},
        {"a transition that calls a wave", "Waves/Transition",
         R"([{"time": 1, "functionName": "CallWaveFunc"}])",
         "the transition between waves (state \"Play\" of Interface/Waves/TransitionAnimator) holds 1"},
        {"a win that checks twice", "Waves/Win",
         R"([{"time": 1, "functionName": "CheckIfLevelUnlocked"}, {"time": 2, "functionName": "CheckIfLevelUnlocked"}])",
         "the win (state \"Play\" of Interface/Waves/WinAnimator) holds 2 of CheckIfLevelUnlocked"},
        {"an icon that never ends", "Waves/GainedExtraLife", "[]",
         "holds 0 of DeactivateGainedExtraLifeSpriteAnimation"},
        {"an opening that never starts the tally", "GameOver/Opening", "[]", "holds 0 of ShowResources"},
        {"a level-up without its second check", "GameOver/LevelUp",
         R"([{"time": 0.4, "functionName": "FirstLevelingCheck"}])",
         "the game over's level-up (state \"LevelUp\" of Interface/GameOver/GameOverAnimator) holds 0 of "
         "SecondLevelingCheck"},
    };
    // The registry is filled once and shared, since the cases differ only in the files on disk.
    engine::TypeRegistry registry;
    RegisterHudContent(registry);
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TemporaryPack pack;
        pack.Write("settings.json", "{}");
        std::filesystem::create_directories(pack.Root() / "assets");
        // Copied into the temporary pack so that a rewrite leaves the source assets untouched. The
        // assets directory must exist before the copy.
        std::filesystem::copy(testkit::SourcePath("content/assets/Interface"),
                              pack.Root() / "assets/Interface", std::filesystem::copy_options::recursive);
        // The replacement drops the shipped clip's other events and sets its length to 3, which
        // keeps the event times used here, at most 2, inside the clip.
        if (c.clip != nullptr) {
            pack.Write(std::string("assets/Interface/") + c.clip + ".json",
                       std::string(R"({"type": "AnimationClip", "fields": {"length": 3, "events": )") +
                           c.events + "}}");
        }
        std::vector<engine::ContentError> errors;
        const std::unique_ptr<engine::Content> content = engine::Content::Load(pack.Root(), registry, errors);
        // The shipped timelines must load, which also shows that the errors in the later cases
        // come from the rewrite and not from the copied assets.
        if (c.error == nullptr) {
            EXPECT_NE(content, nullptr) << (errors.empty() ? "" : errors.front().ToString());
            continue;
        }
        EXPECT_EQ(content, nullptr);
        // Exactly one error is expected, so a single bad clip may not set off further complaints
        // about the states that play it.
        ASSERT_EQ(errors.size(), 1u) << errors.front().ToString();
        // The error names the clip's file and its events field, although the message describes the
        // flow's state and animator, so a pack author is led to the place to edit.
        EXPECT_EQ(errors[0].file, std::string("assets/Interface/") + c.clip + ".json");
        EXPECT_EQ(errors[0].field, "events");
        // Only a part of the message is compared, so the cases can leave out wording that an
        // earlier case already covers.
        EXPECT_NE(errors[0].message.find(c.error), std::string::npos) << errors[0].message;
    }
}

}  // namespace
}  // namespace hud::testing
