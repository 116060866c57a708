#include "backend/DatabasePath.h"

#include <algorithm>

#include "platform/cloud/DatabaseTree.h"

namespace backend {
namespace {

// Length of the UTF-8 sequence starting at `text[i]`, 0 when it is not a well-formed one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned int codePoint = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    static constexpr unsigned int kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < kSmallest[length] || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

bool DatabasePath::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes) {
        return false;
    }
    for (std::size_t i = 0; i < key.size();) {
        const auto byte = static_cast<unsigned char>(key[i]);
        if (byte < 0x20 || byte == 0x7F ||
            std::string_view(".#$[]/").find(key[i]) != std::string_view::npos) {
            return false;
        }
        const std::size_t length = Utf8SequenceLength(key, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<DatabasePath> DatabasePath::Parse(std::string_view text) {
    // The client's own reading of a path: "a//b" and outer slashes name the same place as "a/b".
    DatabasePath path;
    path.keys_ = platform::DatabaseTree::Split(text);
    if (path.keys_.size() > kMaxDepth ||
        !std::all_of(path.keys_.begin(), path.keys_.end(),
                     [](const std::string& key) { return IsValidKey(key); })) {
        return std::nullopt;
    }
    return path;
}

std::string DatabasePath::Text() const {
    return platform::DatabaseTree::Join(keys_);
}

std::optional<DatabasePath> DatabasePath::Joined(const DatabasePath& relative) const {
    if (keys_.size() + relative.keys_.size() > kMaxDepth) {
        return std::nullopt;
    }
    DatabasePath joined = *this;
    joined.keys_.insert(joined.keys_.end(), relative.keys_.begin(), relative.keys_.end());
    return joined;
}

bool DatabasePath::Contains(const DatabasePath& other) const {
    return other.keys_.size() >= keys_.size() && std::equal(keys_.begin(), keys_.end(), other.keys_.begin());
}

std::string DatabasePath::EventPathOf(const DatabasePath& descendant) const {
    std::string text = "/";
    for (std::size_t i = keys_.size(); i < descendant.keys_.size(); ++i) {
        if (i > keys_.size()) {
            text += '/';
        }
        text += descendant.keys_[i];
    }
    return text;
}

}  // namespace backend
