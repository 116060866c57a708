#pragma once
// Right-to-left display form of logical-order text, on FriBidi. Our text renderer lays glyphs out
// left to right and knows nothing of joining, so Arabic has to reach it already shaped and reordered.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class RtlText {
public:
    // Each line of `logical` (UTF-8) in display form: Arabic letters in their joined presentation
    // forms with the mandatory lam-alef ligatures, European digits whose closest strong character
    // before them is an Arabic letter turned into Arabic-Indic digits, mirrored brackets in
    // right-to-left runs, and the whole line in left-to-right visual order. The direction of a line
    // is that of its first strong character (left to right when it has none). Empty when `logical`
    // is not valid UTF-8.
    static std::optional<std::string> ToDisplayForm(std::string_view logical);
};

}  // namespace platform
