/*
 * Keeps one JSON decision per scope and ID in an SQLite table; callers look an ID up with Find
 * before they decide and store the outcome with Record.
 */
#include "backend/DecisionLedger.h"

#include "platform/cloud/JsonText.h"

namespace backend {

DecisionLedger::DecisionLedger(platform::SqliteConnection& connection) : connection_(connection) {
    connection_.Execute(
        "CREATE TABLE IF NOT EXISTS decided_ids (scope TEXT NOT NULL, id TEXT NOT NULL, "
        "decision TEXT NOT NULL, PRIMARY KEY (scope, id)) WITHOUT ROWID");
}

std::optional<nlohmann::json> DecisionLedger::Find(std::string_view scope, std::string_view id) {
    platform::SqliteStatement select =
        connection_.Prepare("SELECT decision FROM decided_ids WHERE scope = ?1 AND id = ?2");
    select.Bind(1, scope).Bind(2, id);
    if (!select.Step()) {
        return std::nullopt;
    }
    return nlohmann::json::parse(select.Text(0));
}

void DecisionLedger::Record(std::string_view scope, std::string_view id, const nlohmann::json& decision) {
    // A plain INSERT, so the primary key rejects a second record of the same scope and ID, while
    // the same ID under another scope gets its own row.
    connection_.Prepare("INSERT INTO decided_ids (scope, id, decision) VALUES (?1, ?2, ?3)")
        .Bind(1, scope)
        .Bind(2, id)
        .Bind(3, platform::LossyJsonText(decision))
        .Run();
}

}  // namespace backend
