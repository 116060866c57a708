/*
 * Decodes URL-encoded text: Parse splits it at "&" and at the first "=", then runs both halves
 * through PercentDecoded. One malformed escape makes the whole result empty.
 */
#include "backend/FormFields.h"

#include "backend/SplitText.h"

namespace backend {
namespace {

// Gives 0 to 15, or -1 for anything that is not a hex digit.
int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::string> PercentDecoded(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+' && plusIsSpace) {
            decoded += ' ';
        } else if (text[i] != '%') {
            decoded += text[i];
        } else {
            // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, an "A", while
            // "%4" at the end gives -1 and fails.
            const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return decoded;
}

std::optional<FormFields> FormFields::Parse(std::string_view body) {
    FormFields form;
    for (const std::string_view pair : SplitText(body, '&')) {
        // Stray separators as in "a=1&&b=2" add no field.
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        // Decoded only after the split, so an escaped "&" or "=" stays part of its field. Without
        // "=" the value is empty.
        std::optional<std::string> name = PercentDecoded(pair.substr(0, equals), true);
        std::optional<std::string> value = PercentDecoded(
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
        if (!name || !value) {
            return std::nullopt;
        }
        form.fields_.emplace_back(std::move(*name), std::move(*value));
    }
    return form;
}

std::optional<std::string> FormFields::Find(std::string_view name) const {
    for (const auto& [fieldName, value] : fields_) {
        if (fieldName == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace backend
