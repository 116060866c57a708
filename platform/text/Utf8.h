#pragma once
// Strict UTF-8, as text from outside (database keys, shaped display text) must be: overlong forms,
// surrogates, values past U+10FFFF and cut sequences are refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Utf8 {
public:
    using CodePoints = std::vector<std::uint32_t>;

    // The code points of `text`; empty when it is not valid UTF-8.
    static std::optional<CodePoints> Decode(std::string_view text);
    static bool IsValid(std::string_view text);
    // Appends the encoding of `codePoint` (at most U+10FFFF) to `out`.
    static void Append(std::uint32_t codePoint, std::string& out);
};

}  // namespace platform
