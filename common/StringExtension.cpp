#include "common/StringExtension.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "platform/text/RtlText.h"

namespace Brackwyn::Common {
namespace {

// The isolated form of each Arabic letter from U+0621 to U+063A and from U+0641 to U+064A, and the
// letter, sorted by form.
constexpr std::array<std::pair<char32_t, char32_t>, 36> kLetters{{
    {0xFE80, 0x0621}, {0xFE81, 0x0622}, {0xFE83, 0x0623}, {0xFE85, 0x0624}, {0xFE87, 0x0625},
    {0xFE89, 0x0626}, {0xFE8D, 0x0627}, {0xFE8F, 0x0628}, {0xFE93, 0x0629}, {0xFE95, 0x062A},
    {0xFE99, 0x062B}, {0xFE9D, 0x062C}, {0xFEA1, 0x062D}, {0xFEA5, 0x062E}, {0xFEA9, 0x062F},
    {0xFEAB, 0x0630}, {0xFEAD, 0x0631}, {0xFEAF, 0x0632}, {0xFEB1, 0x0633}, {0xFEB5, 0x0634},
    {0xFEB9, 0x0635}, {0xFEBD, 0x0636}, {0xFEC1, 0x0637}, {0xFEC5, 0x0638}, {0xFEC9, 0x0639},
    {0xFECD, 0x063A}, {0xFED1, 0x0641}, {0xFED5, 0x0642}, {0xFED9, 0x0643}, {0xFEDD, 0x0644},
    {0xFEE1, 0x0645}, {0xFEE5, 0x0646}, {0xFEE9, 0x0647}, {0xFEED, 0x0648}, {0xFEEF, 0x0649},
    {0xFEF1, 0x064A},
}};

std::optional<char32_t> BaseLetter(char32_t form) {
    const auto found = std::lower_bound(kLetters.begin(), kLetters.end(), form,
                                        [](const auto& entry, char32_t key) { return entry.first < key; });
    if (found == kLetters.end() || found->first != form) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace

std::string StringExtension::FixLetters(std::string_view str) {
    // Works on the UTF-8 bytes: the forms are three-byte sequences EF BA xx and EF BB xx, which can
    // only start where a character starts, and every other byte is copied as it is.
    std::string fixed;
    fixed.reserve(str.size());
    for (std::size_t i = 0; i < str.size(); ++i) {
        const auto lead = static_cast<std::uint8_t>(str[i]);
        if (lead == 0xEF && i + 2 < str.size()) {
            const auto second = static_cast<std::uint8_t>(str[i + 1]);
            const auto third = static_cast<std::uint8_t>(str[i + 2]);
            const char32_t form = 0xF000 | static_cast<char32_t>((second & 0x3F) << 6) | (third & 0x3F);
            if ((second == 0xBA || second == 0xBB) && (third & 0xC0) == 0x80) {
                if (const std::optional<char32_t> letter = BaseLetter(form)) {
                    fixed.push_back(static_cast<char>(0xC0 | (*letter >> 6)));
                    fixed.push_back(static_cast<char>(0x80 | (*letter & 0x3F)));
                    i += 2;
                    continue;
                }
            }
        }
        fixed.push_back(str[i]);
    }
    return fixed;
}

std::string StringExtension::FixRtlLetters(std::string_view str) {
    if (str.empty()) {
        return {};
    }
    const std::optional<std::string> display = platform::RtlText::ToDisplayForm(str);
    if (!display) {
        engine::Log::Error(
            "[StringExtension]::FixRtlLetters : the text is not valid UTF-8 and is shown as it is");
        return std::string(str);
    }
    return FixLetters(*display);
}

}  // namespace Brackwyn::Common
