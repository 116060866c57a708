/*
 * Decodes UTF-8 into code points, cuts them at newlines, runs each line through FriBidi as a
 * paragraph of its own and encodes the result again. ShapeLine depends on its order of steps:
 * digits, character types, embedding levels, joining, shaping and last the reordering, with its
 * arrays running parallel to the line in logical order until then. Bad UTF-8 or a FriBidi failure
 * on one line gives up the whole text.
 */
#include "platform/text/RtlText.h"

#include <fribidi.h>

#include <type_traits>
#include <vector>

#include "platform/text/Utf8.h"

namespace platform {
namespace {

using Codepoints = Utf8::CodePoints;
static_assert(std::is_same_v<Codepoints::value_type, FriBidiChar>,
              "FriBidi reads the decoded code points as they are");

constexpr FriBidiChar kArabicIndicZero = 0x0660;

// Digits take the script of the text they follow, in logical order.
void FormatDigitsByContext(Codepoints& line) {
    bool afterArabic = false;
    for (FriBidiChar& character : line) {
        const FriBidiCharType type = fribidi_get_bidi_type(character);
        if (FRIBIDI_IS_STRONG(type)) {
            // A Latin or Hebrew letter switches the conversion off again, while spaces and
            // punctuation leave it as it was.
            afterArabic = type == FRIBIDI_TYPE_AL;
        } else if (afterArabic && character >= '0' && character <= '9') {
            // After an Arabic letter '5' becomes 0x0660 + 5 = U+0665.
            character = kArabicIndicZero + (character - '0');
        }
    }
}

// One paragraph: shape in logical order, then reorder to visual order.
bool ShapeLine(Codepoints& line) {
    // An empty line, as between two newlines, is a success and not a failure.
    if (line.empty()) {
        return true;
    }
    // Must come before the types are read: Arabic-Indic digits have another bidi class than
    // European ones, which affects the levels.
    FormatDigitsByContext(line);
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiArabicProp> joining(line.size());
    fribidi_get_bidi_types(line.data(), length, types.data());
    fribidi_get_bracket_types(line.data(), length, types.data(), brackets.data());
    // Neutral on the way in, so FriBidi looks for the first strong character; the direction it
    // finds is written back and used again for reordering.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0) {
        return false;
    }
    fribidi_get_joining_types(line.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());

    // Shaping overwrites the line in place, so the original is kept for the fill check below.
    const Codepoints logical = line;
    constexpr FriBidiFlags kFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(kFlags, levels.data(), length, joining.data(), line.data());
    // Starts as 0, 1, 2 and so on; reordering permutes it along with the characters, so
    // toLogical[v] ends up as the logical position of visual character v.
    std::vector<FriBidiStrIndex> toLogical(line.size());
    for (std::size_t i = 0; i < toLogical.size(); ++i) {
        toLogical[i] = static_cast<FriBidiStrIndex>(i);
    }
    Codepoints visual = line;
    if (fribidi_reorder_line(kFlags, types.data(), length, 0, direction, levels.data(), visual.data(),
                             toLogical.data()) == 0) {
        return false;
    }
    // A ligature leaves a fill character where its second letter was; drop those, and only those.
    line.clear();
    for (std::size_t v = 0; v < visual.size(); ++v) {
        const auto source = static_cast<std::size_t>(toLogical[v]);
        // Lam and alef become U+FEFB and one fill; the fill's source is a letter, so it goes. A
        // fill character that was already in the input has itself as its source and stays.
        if (visual[v] != FRIBIDI_CHAR_FILL || logical[source] == FRIBIDI_CHAR_FILL) {
            line.push_back(visual[v]);
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> RtlText::ToDisplayForm(std::string_view logical) {
    std::optional<Codepoints> decoded = Utf8::Decode(logical);
    if (!decoded) {
        return std::nullopt;
    }
    std::string display;
    display.reserve(logical.size());
    Codepoints line;
    // Runs one step past the end so that a last line without a newline is flushed too; the newline
    // is written only where the input had one.
    for (std::size_t i = 0; i <= decoded->size(); ++i) {
        const bool endOfLine = i == decoded->size() || (*decoded)[i] == '\n';
        if (!endOfLine) {
            line.push_back((*decoded)[i]);
            continue;
        }
        if (!ShapeLine(line)) {
            return std::nullopt;
        }
        for (FriBidiChar character : line) {
            Utf8::Append(character, display);
        }
        if (i < decoded->size()) {
            display.push_back('\n');
        }
        line.clear();
    }
    return display;
}

}  // namespace platform
