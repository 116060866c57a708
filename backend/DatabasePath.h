#pragma once
// A location in the realtime database: slash-separated keys under the root. Keys follow the cloud
// database's rules (no ".", "#", "$", "[", "]", "/" or control characters, valid UTF-8, at most 768
// bytes), so a path's text form is unambiguous and safe as a store key.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class DatabasePath {
public:
    static constexpr std::size_t kMaxDepth = 32;
    static constexpr std::size_t kMaxKeyBytes = 768;

    DatabasePath() = default;  // the root

    // "a/b/c" with or without leading and trailing slashes; empty for an invalid key or a path deeper
    // than kMaxDepth.
    static std::optional<DatabasePath> Parse(std::string_view text);
    // Why `key` cannot be a key, or why `text` is no path, each naming its own reason; empty when it can.
    static std::optional<std::string> KeyProblem(std::string_view key);
    static std::optional<std::string> Problem(std::string_view text);

    const std::vector<std::string>& Keys() const { return keys_; }
    bool IsRoot() const { return keys_.empty(); }
    // Keys joined by "/"; the root is the empty text.
    std::string Text() const;
    // The path with the other one's keys appended; empty when that would be too deep.
    std::optional<DatabasePath> Joined(const DatabasePath& relative) const;
    // True when `other` is this path or lies beneath it.
    bool Contains(const DatabasePath& other) const;
    // "/" followed by the keys of `descendant` below this path ("/" for this path itself), as
    // streamed events name the changed place.
    std::string EventPathOf(const DatabasePath& descendant) const;

    bool operator==(const DatabasePath&) const = default;

private:
    std::vector<std::string> keys_;
};

}  // namespace backend
