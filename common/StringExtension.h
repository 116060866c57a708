#pragma once
// Arabic text made ready for display. Main thread only.

#include <string>
#include <string_view>

namespace Brackwyn::Common {

class StringExtension {
public:
    // Every isolated presentation form of an Arabic letter (U+FE80 to U+FEF1) replaced by the letter
    // itself (U+0621 to U+064A); initial, medial and final forms are left as they are.
    static std::string FixLetters(std::string_view str);
    // The right-to-left display form of the text (shaped, digits by context, visual order), then
    // FixLetters. Text that is not UTF-8 is logged and returned unchanged.
    static std::string FixRtlLetters(std::string_view str);
};

}  // namespace Brackwyn::Common
