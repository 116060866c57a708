#pragma once
// Grouping of long texts, as large amounts are written with thousands separators.

#include <string>
#include <string_view>

namespace Brackwyn::Common {

class SeparatedInputField {
public:
    // `text` in groups of `cutoffLimit` characters counted from the right, joined by `separator`
    // ("1234567", 3, "," gives "1,234,567"; a sign counts as a character). Unchanged when it is no
    // longer than one group. A group size of 0 or less is an error: logged, the text unchanged.
    static std::string SeparateString(std::string_view text, int cutoffLimit, std::string_view separator);
};

}  // namespace Brackwyn::Common
