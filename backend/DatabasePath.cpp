/*
 * Checks, splits, joins and compares database paths. Text enters through Parse, which lets Problem
 * and KeyProblem judge it first, so the key list of a parsed path holds valid keys within the
 * depth limit. The other methods rely on that and work on whole keys, not on text.
 */
#include "backend/DatabasePath.h"

#include <algorithm>

#include "platform/cloud/DatabaseTree.h"
#include "platform/text/Utf8.h"

namespace backend {

std::optional<std::string> DatabasePath::KeyProblem(std::string_view key) {
    const auto forbidden = [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters, refusing all non-ASCII keys.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || std::string_view(".#$[]/").find(c) != std::string_view::npos;
    };
    if (key.empty()) {
        return "keys may not be empty";
    }
    if (key.size() > kMaxKeyBytes) {
        return "a key is longer than " + std::to_string(kMaxKeyBytes) + " bytes";
    }
    if (std::any_of(key.begin(), key.end(), forbidden)) {
        return "keys may not contain \".\", \"#\", \"$\", \"[\" or \"]\"";
    }
    if (!platform::Utf8::IsValid(key)) {
        return "keys must be valid UTF-8";
    }
    return std::nullopt;
}

std::optional<std::string> DatabasePath::Problem(std::string_view text) {
    // The client's own reading of a path: "a//b" and outer slashes name the same place as "a/b".
    const std::vector<std::string> keys = platform::DatabaseTree::Split(text);
    if (keys.size() > kMaxDepth) {
        return "the path is more than " + std::to_string(kMaxDepth) + " levels deep";
    }
    for (const std::string& key : keys) {
        if (std::optional<std::string> problem = KeyProblem(key)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<DatabasePath> DatabasePath::Parse(std::string_view text) {
    if (Problem(text)) {
        return std::nullopt;
    }
    DatabasePath path;
    path.keys_ = platform::DatabaseTree::Split(text);
    return path;
}

std::string DatabasePath::Text() const {
    return platform::DatabaseTree::Join(keys_);
}

std::optional<DatabasePath> DatabasePath::Joined(const DatabasePath& relative) const {
    // Only depth needs checking, as both sides hold valid keys: 30 and 2 keys fit, 30 and 3 do
    // not.
    if (keys_.size() + relative.keys_.size() > kMaxDepth) {
        return std::nullopt;
    }
    DatabasePath joined = *this;
    joined.keys_.insert(joined.keys_.end(), relative.keys_.begin(), relative.keys_.end());
    return joined;
}

bool DatabasePath::Contains(const DatabasePath& other) const {
    // The size test must come first, because std::equal reads as many keys from `other` as this
    // path has. Whole keys are compared, so "a/b" contains "a/b/c" but not "a/bc".
    return other.keys_.size() >= keys_.size() && std::equal(keys_.begin(), keys_.end(), other.keys_.begin());
}

// Expects `descendant` to lie at or below this path and does not check it. From "a" to "a/b/c" it
// skips one key, adds "b", then "/c", giving "/b/c".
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
