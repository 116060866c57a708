/*
 * Checks the name filter against a table of names and its helpers against single inputs. The
 * fixture registers the online content and the "resources" folder before a test body runs, and the
 * filter is then called through static methods only.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "online/OnlineContent.h"
#include "online/profanity/ProfanityFilter.h"
#include "testkit/GameScene.h"

namespace {

class ProfanityFilterTest : public testkit::GameSceneTest {
protected:
    ProfanityFilterTest() : GameSceneTest(RegisterOnlineContent, {"resources"}, 1.0 / 30.0) {}
};

TEST_F(ProfanityFilterTest, RefusesListedWordsInTheirSpellingsButNotInsideOtherWords) {
    struct Case {
        std::string name;
        bool refused;
    };
    // Neighbouring pairs mark the limits. Dots, hyphens, doubled letters and a 3 for an e are seen
    // through, but spaces between letters are not. A listed word inside a longer one passes, as
    // "jerky" does, and "12345" is refused while "123456" is not.
    for (const Case& c : {
             Case{"Speedy Falcon", false},
             Case{"jerk", true},
             Case{"big JERK", true},
             Case{"jerk driver", true},
             Case{"the j.e-e.rkk one", true},
             Case{"j3rk", true},
             Case{"j e r k", false},
             Case{"j1erk", false},
             Case{"jerky", false},
             Case{"myjerk", false},
             Case{"ya 7mar", true},
             Case{"مرحبا غبي", true},
             Case{"غَبِي", true},
             Case{"غبيات", false},
             Case{"كلب", true},
             Case{"12345", true},
             Case{"123456", false},
             Case{"", false},
         }) {
        EXPECT_EQ(ProfanityFilter::ContainsProfanity(c.name), c.refused) << c.name;
    }
    EXPECT_TRUE(ProfanityFilter::ContainsProfanity("\xff")) << "text that is not UTF-8 is never a name";
}

TEST_F(ProfanityFilterTest, StripsTheVowelMarksAndSkipsAListThatDoesNotCompile) {
    EXPECT_EQ(ProfanityFilter::StripTashkeel("غَبِي"), "غبي");
    // The open bracket makes the pattern invalid, which must count as no match and not throw.
    EXPECT_FALSE(ProfanityFilter::Matches({"(unclosed"}, "unclosed"));
    EXPECT_FALSE(ProfanityFilter::Matches({}, "anything"));
}

}  // namespace
