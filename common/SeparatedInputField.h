#pragma once
// An input field's grouping of long texts, as large amounts are written with thousands separators;
// the pop-ups write their amounts with its SeparateString.

#include <string>
#include <string_view>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace Brackwyn::Common {

class SeparatedInputField : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SeparatedInputField>& type);

    int CharacterLimit = 0;
    int CutoffLimit = 3;          // characters in a group
    std::string Separator = "-";  // between two groups

    // `text` in groups of `cutoffLimit` characters counted from the right, joined by `separator`
    // ("1234567", 3, "," gives "1,234,567"; a sign counts as a character). Unchanged when it is no
    // longer than one group. A group size of 0 or less is an error: logged, the text unchanged.
    static std::string SeparateString(std::string_view text, int cutoffLimit, std::string_view separator);

    // Starts WaitForLoop, which waits for the end of the frame and does nothing more.
    void UpdateField();
    engine::Sequence WaitForLoop();
};

}  // namespace Brackwyn::Common
