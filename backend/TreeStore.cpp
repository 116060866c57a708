/*
 * Stores a JSON tree as rows, one for each scalar, and rebuilds a subtree from a range of rows.
 * Write first clears the written place and what lies under it, then WriteLeaves inserts the new
 * scalars. Read expects a leaf to have no rows beneath it, which is the reason Write deletes
 * stored ancestors as well. Problem is the check to run before Write, which itself tests nothing.
 * Write issues several statements and opens no transaction of its own.
 */
#include "backend/TreeStore.h"

#include <algorithm>

#include "backend/BackendError.h"
#include "platform/cloud/DatabaseTree.h"
#include "platform/cloud/JsonText.h"

namespace backend {
namespace {

// Range of stored keys beneath `pathText`: '/' sorts just below '0', so every descendant's key lies
// in [path + "/", path + "0").
std::pair<std::string, std::string> DescendantRange(const std::string& pathText) {
    // For "a/b" the range is ["a/b/", "a/b0"): "a/b/c" falls inside, its sibling "a/bc" outside.
    return {pathText + "/", pathText + "0"};
}

std::optional<std::string> ValueProblem(const nlohmann::json& value, std::size_t depth) {
    if (!value.is_object() && !value.is_array()) {
        return std::nullopt;
    }
    // `depth` counts the keys above this value. At the limit a scalar or an empty container still
    // fits, but a child would lie one level too deep; stopping here also bounds the recursion.
    if (depth >= DatabasePath::kMaxDepth && !value.empty()) {
        return "Data is nested deeper than " + std::to_string(DatabasePath::kMaxDepth) + " levels";
    }
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            if (const std::optional<std::string> problem = DatabasePath::KeyProblem(key)) {
                return "Invalid key " + platform::LossyJsonText(key) + " in the data: " + *problem;
            }
            if (auto problem = ValueProblem(child, depth + 1)) {
                return problem;
            }
        }
    } else {
        // Array elements are keyed by index, so there is no key text to check.
        for (const nlohmann::json& child : value) {
            if (auto problem = ValueProblem(child, depth + 1)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

TreeStore::TreeStore(platform::SqliteConnection& connection) : connection_(connection) {
    // WITHOUT ROWID stores the rows in path order, so a subtree's rows lie side by side.
    connection_.Execute(
        "CREATE TABLE IF NOT EXISTS nodes (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID");
}

nlohmann::json TreeStore::Read(const DatabasePath& path) {
    const std::string pathText = path.Text();
    platform::SqliteStatement select = connection_.Prepare(
        path.IsRoot() ? "SELECT path, value FROM nodes"
                      : "SELECT path, value FROM nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
    if (!path.IsRoot()) {
        const auto [from, to] = DescendantRange(pathText);
        select.Bind(1, pathText).Bind(2, from).Bind(3, to);
    }
    nlohmann::json tree;
    // Below "a/b" the prefix is 4 characters, so the row "a/b/c/d" gives "c/d"; the min below
    // keeps substr in range for the row "a/b" itself, which has 3.
    const std::size_t prefixLength = path.IsRoot() ? 0 : pathText.size() + 1;
    while (select.Step()) {
        nlohmann::json leaf = nlohmann::json::parse(select.Text(1), nullptr, false);
        const std::string leafPath = select.Text(0);
        const std::optional<DatabasePath> relative =
            DatabasePath::Parse(std::string_view(leafPath).substr(std::min(prefixLength, leafPath.size())));
        if (leaf.is_discarded() || !relative) {
            throw BackendError("the database store holds a damaged entry at \"" + leafPath + "\"");
        }
        if (leafPath == pathText) {
            return leaf;  // a leaf here has nothing beneath it
        }
        nlohmann::json* node = &tree;
        for (const std::string& key : relative->Keys()) {
            // operator[] turns a null node into an object and adds missing keys, so parents appear
            // as needed.
            node = &(*node)[key];
        }
        *node = std::move(leaf);
    }
    return platform::DatabaseTree::Shown(tree);
}

void TreeStore::Write(const DatabasePath& path, const nlohmann::json& value) {
    const std::string pathText = path.Text();
    if (path.IsRoot()) {
        connection_.Execute("DELETE FROM nodes");
    } else {
        const auto [from, to] = DescendantRange(pathText);
        connection_.Prepare("DELETE FROM nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3)")
            .Bind(1, pathText)
            .Bind(2, from)
            .Bind(3, to)
            .Run();
        // A leaf above the written place would hide it.
        platform::SqliteStatement removeLeaf = connection_.Prepare("DELETE FROM nodes WHERE path = ?1");
        std::string ancestor;
        for (std::size_t i = 0; i + 1 < path.Keys().size(); ++i) {
            // Writing "a/b/c" removes the leaves "a" and "a/b"; the last key is left out, as its
            // row was deleted above.
            ancestor += (i == 0 ? "" : "/") + path.Keys()[i];
            removeLeaf.Bind(1, ancestor).Run();
            removeLeaf.Reset();
        }
    }
    platform::SqliteStatement insert = connection_.Prepare("INSERT INTO nodes (path, value) VALUES (?1, ?2)");
    WriteLeaves(insert, pathText, value);
}

// Nulls and empty containers produce no row: {"a": [5, null, {}]} written at "x" inserts just
// "x/a/0".
void TreeStore::WriteLeaves(platform::SqliteStatement& insert, const std::string& pathText,
                            const nlohmann::json& value) {
    const auto childPath = [&pathText](const std::string& key) {
        return pathText.empty() ? key : pathText + "/" + key;
    };
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            WriteLeaves(insert, childPath(key), child);
        }
    } else if (value.is_array()) {
        for (std::size_t index = 0; index < value.size(); ++index) {
            WriteLeaves(insert, childPath(std::to_string(index)), value[index]);
        }
    } else if (!value.is_null()) {
        insert.Bind(1, pathText).Bind(2, platform::LossyJsonText(value)).Run();
        insert.Reset();
    }
}

std::optional<std::string> TreeStore::Problem(const DatabasePath& path, const nlohmann::json& value) {
    // The path's own keys count towards the limit: a value under three keys starts at depth 3.
    return ValueProblem(value, path.Keys().size());
}

}  // namespace backend
