#pragma once
// Cutting a text at every separator: "a&&b" gives "a", "", "b"; an empty text gives one empty piece.

#include <string_view>
#include <vector>

namespace backend {

inline std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

}  // namespace backend
