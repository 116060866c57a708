#include "backend/DatabasePath.h"

#include <algorithm>

#include "platform/cloud/DatabaseTree.h"
#include "platform/text/Utf8.h"

namespace backend {

bool DatabasePath::IsValidKey(std::string_view key) {
    const auto forbidden = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || std::string_view(".#$[]/").find(c) != std::string_view::npos;
    };
    return !key.empty() && key.size() <= kMaxKeyBytes && std::none_of(key.begin(), key.end(), forbidden) &&
           platform::Utf8::IsValid(key);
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
