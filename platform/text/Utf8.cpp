/*
 * Converts between UTF-8 bytes and code points. Decode walks the text with ReadSequence, which
 * measures and checks one sequence at a time, and gives up at the first malformed one. IsValid is
 * the same walk with the result dropped, so the two cannot disagree. Append is the reverse and
 * does no checking, so its caller must pass a proper code point.
 */
#include "platform/text/Utf8.h"

namespace platform {
namespace {

// The length of the well-formed sequence at `text[i]` with its value in `codePoint`, or 0.
std::size_t ReadSequence(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        // The least value that needs this length. A smaller result is an overlong form: C0 AF
        // decodes to 0x2F, below 0x80, and is refused at the end.
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        // A continuation byte (0x80 to 0xBF) or anything from 0xF8 up cannot start a sequence.
        return 0;
    }
    // Checked before the loop, so that text[i + k] stays inside the text when a sequence is cut
    // short.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: D8 A8 starts as 0x18 and becomes 0x600 | 0x28 =
        // 0x628.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < smallest || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::optional<Utf8::CodePoints> Utf8::Decode(std::string_view text) {
    CodePoints decoded;
    // A code point takes at least one byte, so the byte count is enough room.
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t codePoint = 0;
        const std::size_t length = ReadSequence(text, i, codePoint);
        if (length == 0) {
            return std::nullopt;
        }
        decoded.push_back(codePoint);
        i += length;
    }
    return decoded;
}

bool Utf8::IsValid(std::string_view text) {
    return Decode(text).has_value();
}

void Utf8::Append(std::uint32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        // U+1F600 becomes F0 9F 98 80.
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace platform
