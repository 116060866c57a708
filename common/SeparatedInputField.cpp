/*
 * Splits text into groups from the right, counting whole UTF-8 characters so that no multi-byte
 * character is cut in two. SeparateString gets the character offsets from CharacterStarts and
 * copies the byte ranges between them; it takes its settings as arguments, not from the fields
 * that Describe registers.
 */
#include "common/SeparatedInputField.h"

#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Brackwyn::Common {
namespace {

// Byte offsets at which the characters of UTF-8 text start, and the end.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            starts.push_back(i);
        }
    }
    // The end offset closes the last character, so there is one entry more than characters; empty
    // text gives just {0}, a length of 0.
    starts.push_back(text.size());
    return starts;
}

}  // namespace

std::string SeparatedInputField::SeparateString(std::string_view text, int cutoffLimit,
                                                std::string_view separator) {
    if (cutoffLimit <= 0) {
        engine::Log::Error("[SeparatedInputField]::SeparateString : the group size must be above 0, not " +
                           std::to_string(cutoffLimit));
        return std::string(text);
    }
    const std::vector<std::size_t> starts = CharacterStarts(text);
    const std::size_t length = starts.size() - 1;
    const auto group = static_cast<std::size_t>(cutoffLimit);
    if (group >= length) {
        return std::string(text);
    }
    std::string separated;
    std::size_t from = 0;
    // The leftmost group takes the remainder: 7 characters by 3 end at 1, 4 and 7. With 6 by 3 the
    // remainder is 0, and a whole group is taken so that no separator leads.
    std::size_t to = length % group == 0 ? group : length % group;
    while (true) {
        separated.append(text.substr(starts[from], starts[to] - starts[from]));
        if (to == length) {
            return separated;
        }
        separated.append(separator);
        from = to;
        to += group;
    }
}

void SeparatedInputField::UpdateField() {
    StartSequence(WaitForLoop());
}

engine::Sequence SeparatedInputField::WaitForLoop() {
    co_await engine::EndOfFrame();
}

void SeparatedInputField::Describe(engine::TypeBuilder<SeparatedInputField>& type) {
    type.Field("CharacterLimit", &SeparatedInputField::CharacterLimit)
        .Field("CutoffLimit", &SeparatedInputField::CutoffLimit, engine::Positive)
        .Field("Separator", &SeparatedInputField::Separator);
}

}  // namespace Brackwyn::Common
