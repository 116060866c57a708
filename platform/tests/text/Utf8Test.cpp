#include <gtest/gtest.h>

#include "platform/text/Utf8.h"

namespace platform {
namespace {

TEST(Utf8Test, EveryLengthRoundTripsAndMalformedTextIsRefused) {
    const Utf8::CodePoints codePoints = {0x41, 0xE9, 0x0628, 0xFEFB, 0x1F600, 0x10FFFF};
    std::string text;
    for (const std::uint32_t codePoint : codePoints) {
        Utf8::Append(codePoint, text);
    }
    EXPECT_EQ(text, "A\u00e9\u0628\uFEFB\U0001F600\U0010FFFF");
    EXPECT_EQ(Utf8::Decode(text), codePoints);
    EXPECT_TRUE(Utf8::IsValid(""));

    // cut, overlong, surrogate, past U+10FFFF, a lone continuation byte, a bad continuation byte
    for (const char* bad :
         {"\xC3", "a\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xE2\x28\xA1"}) {
        EXPECT_FALSE(Utf8::IsValid(bad)) << bad;
    }
}

}  // namespace
}  // namespace platform
