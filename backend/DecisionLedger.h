#pragma once
// What the server decided for each ID a client or a store sent it, so that a request sent again gets
// the first answer and changes nothing. It lives in its own table beside the tree, out of the REST
// routes' reach, and is written in the same SQLite transaction as the change it records.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/sqlite/Sqlite.h"

namespace backend {

class DecisionLedger {
public:
    explicit DecisionLedger(platform::SqliteConnection& connection);

    // `scope` keeps IDs of different kinds, or of different users, apart: a user's transaction IDs
    // under the user, a store's receipts under the store, whoever reports them.
    std::optional<nlohmann::json> Find(std::string_view scope, std::string_view id);
    // The caller holds the transaction; an ID is decided once, so a second record of it is an error.
    void Record(std::string_view scope, std::string_view id, const nlohmann::json& decision);

private:
    platform::SqliteConnection& connection_;
};

}  // namespace backend
