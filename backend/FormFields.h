#pragma once
// The fields of a URL-encoded form body (application/x-www-form-urlencoded, UTF-8) in the order they
// were sent; a name may come more than once.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

// Undoes "%XX" escapes, and turns "+" into a space when `plusIsSpace` (forms and queries, not paths).
// Empty when an escape is malformed.
std::optional<std::string> PercentDecoded(std::string_view text, bool plusIsSpace);

class FormFields {
public:
    // Empty when a percent escape is malformed.
    static std::optional<FormFields> Parse(std::string_view body);

    const std::vector<std::pair<std::string, std::string>>& All() const { return fields_; }
    // The first value of `name`, empty when absent.
    std::optional<std::string> Find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace backend
