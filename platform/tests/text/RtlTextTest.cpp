// Expected forms follow the Unicode joining types: yeh and meem join on both sides, alef, alef with
// hamza and waw only to the letter before them, so the letter after them stands alone.

#include <gtest/gtest.h>

#include "platform/text/RtlText.h"

namespace platform {
namespace {

TEST(RtlTextTest, ShapesAndReordersEachLine) {
    const struct {
        const char* logical;
        const char* display;
    } cases[] = {
        {"", ""},
        {"Hello, World! 42", "Hello, World! 42"},
        // yeh initial, waw final, meem isolated; shown right to left
        {"يوم", "\uFEE1\uFEEE\uFEF3"},
        {"لا", "\uFEFB"},
        // the digit comes before any Arabic letter and keeps its form; the line still runs right to left
        {"5 أيام", "\uFEE1\uFE8E\uFEF3\uFE83 5"},
        {"أيام 5", "\u0665 \uFEE1\uFE8E\uFEF3\uFE83"},
        {"يوم\nHi", "\uFEE1\uFEEE\uFEF3\nHi"},
        {"(يوم)", "(\uFEE1\uFEEE\uFEF3)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RtlText::ToDisplayForm(c.logical), std::optional<std::string>(c.display)) << c.logical;
    }
}

TEST(RtlTextTest, RefusesTextThatIsNotUtf8) {
    for (const char* bad : {"\xC3", "a\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        EXPECT_FALSE(RtlText::ToDisplayForm(bad)) << bad;
    }
}

}  // namespace
}  // namespace platform
