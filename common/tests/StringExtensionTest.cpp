#include <gtest/gtest.h>

#include <cstdint>

#include "common/StringExtension.h"
#include "engine/core/Log.h"

namespace Brackwyn::Common {
namespace {

std::string Utf8(char32_t c) {
    std::string text;
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xE0 | (c >> 12)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return text;
}

TEST(StringExtensionTest, OnlyIsolatedFormsBecomeTheirLetters) {
    const struct {
        std::string text;
        std::string fixed;
    } cases[] = {
        {"", ""},
        {"plain text, يوم", "plain text, يوم"},
        {"\uFE8D", "\u0627"},                                      // alef
        {"\uFE80|\uFEF1", "\u0621|\u064A"},                        // hamza, yeh
        {"\uFE8E\uFEF3\uFEF4\uFEFB", "\uFE8E\uFEF3\uFEF4\uFEFB"},  // final, initial, medial, a ligature
        {"\xEF\xBA\x8D\xFF\xEF\xBA", "\u0627\xFF\xEF\xBA"},        // bytes that are not UTF-8 stay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringExtension::FixLetters(c.text), c.fixed) << c.text;
    }
}

// A letter on its own is shaped to its isolated form, which FixLetters turns back: so every letter
// of both ranges comes through FixRtlLetters as itself, checking the table against the shaper's.
TEST(StringExtensionTest, EveryLetterOnItsOwnComesBackAsItself) {
    int letters = 0;
    for (char32_t letter = 0x0621; letter <= 0x064A; ++letter) {
        if (letter > 0x063A && letter < 0x0641) {
            continue;
        }
        ++letters;
        EXPECT_EQ(StringExtension::FixRtlLetters(Utf8(letter)), Utf8(letter))
            << std::hex << static_cast<std::uint32_t>(letter);
    }
    EXPECT_EQ(letters, 36);
}

TEST(StringExtensionTest, RtlFixShapesReordersAndKeepsBadTextAsItIs) {
    EXPECT_EQ(StringExtension::FixRtlLetters("يوم"), "\u0645\uFEEE\uFEF3");
    EXPECT_EQ(StringExtension::FixRtlLetters(""), "");
    engine::LogCapture log;
    EXPECT_EQ(StringExtension::FixRtlLetters("\xC3(x"), "\xC3(x");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not valid UTF-8"));
}

}  // namespace
}  // namespace Brackwyn::Common
