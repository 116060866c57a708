#include "platform/text/RtlText.h"

#include <fribidi.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

using Codepoints = std::vector<FriBidiChar>;

constexpr FriBidiChar kArabicIndicZero = 0x0660;

// Strict decoding: overlong forms, surrogates, values past U+10FFFF and cut sequences are refused.
std::optional<Codepoints> DecodeUtf8(std::string_view text) {
    Codepoints decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        int length = 0;
        FriBidiChar value = 0;
        FriBidiChar minimum = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + static_cast<std::size_t>(length) > text.size()) {
            return std::nullopt;
        }
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            value = (value << 6) | (next & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return std::nullopt;
        }
        decoded.push_back(value);
        i += static_cast<std::size_t>(length);
    }
    return decoded;
}

void AppendUtf8(FriBidiChar value, std::string& out) {
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (value >> 18)));
        out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

// Digits take the script of the text they follow, in logical order.
void FormatDigitsByContext(Codepoints& line) {
    bool afterArabic = false;
    for (FriBidiChar& character : line) {
        const FriBidiCharType type = fribidi_get_bidi_type(character);
        if (FRIBIDI_IS_STRONG(type)) {
            afterArabic = type == FRIBIDI_TYPE_AL;
        } else if (afterArabic && character >= '0' && character <= '9') {
            character = kArabicIndicZero + (character - '0');
        }
    }
}

// One paragraph: shape in logical order, then reorder to visual order.
bool ShapeLine(Codepoints& line) {
    if (line.empty()) {
        return true;
    }
    FormatDigitsByContext(line);
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiArabicProp> joining(line.size());
    fribidi_get_bidi_types(line.data(), length, types.data());
    fribidi_get_bracket_types(line.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0) {
        return false;
    }
    fribidi_get_joining_types(line.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());

    const Codepoints logical = line;
    constexpr FriBidiFlags kFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(kFlags, levels.data(), length, joining.data(), line.data());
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
        if (visual[v] != FRIBIDI_CHAR_FILL || logical[source] == FRIBIDI_CHAR_FILL) {
            line.push_back(visual[v]);
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> RtlText::ToDisplayForm(std::string_view logical) {
    std::optional<Codepoints> decoded = DecodeUtf8(logical);
    if (!decoded) {
        return std::nullopt;
    }
    std::string display;
    display.reserve(logical.size());
    Codepoints line;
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
            AppendUtf8(character, display);
        }
        if (i < decoded->size()) {
            display.push_back('\n');
        }
        line.clear();
    }
    return display;
}

}  // namespace platform
