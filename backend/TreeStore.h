#pragma once
// The realtime database's tree on SQLite: one row a leaf, keyed by the leaf's path text, so that a
// subtree is one range of keys. Empty objects are not stored, arrays are kept as objects by index
// and come back as arrays when their keys are exactly 0..n-1, as the cloud database does (the rule is
// the client's own, platform::DatabaseTree).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/DatabasePath.h"
#include "platform/sqlite/Sqlite.h"

namespace backend {

class TreeStore {
public:
    explicit TreeStore(platform::SqliteConnection& connection);

    // The value at `path`; null when nothing is stored there.
    nlohmann::json Read(const DatabasePath& path);
    // Replaces everything at and under `path` with `value` (null removes), and removes a leaf stored
    // above it. The caller checks `value` first and holds a transaction around related writes.
    void Write(const DatabasePath& path, const nlohmann::json& value);

    // Why `value` cannot be stored at `path` (a bad key, too deep), or empty when it can.
    static std::optional<std::string> Problem(const DatabasePath& path, const nlohmann::json& value);

private:
    void WriteLeaves(platform::SqliteStatement& insert, const std::string& pathText,
                     const nlohmann::json& value);

    platform::SqliteConnection& connection_;
};

}  // namespace backend
