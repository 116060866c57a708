/*
 * Checks the shape of a client's batch, then keeps it whole as JSON text in one of two tables,
 * stamped with the clock's time. Store answers a shape problem as text and writes nothing in that
 * case. Stored reads the texts of one table back and parses them.
 */
#include "backend/Telemetry.h"

#include <algorithm>

#include "backend/JsonFields.h"
#include "platform/cloud/JsonText.h"

namespace backend {
namespace {

bool IsNamedEvent(const nlohmann::json& event) {
    return !TextField(event, "name").empty();
}

std::optional<std::string> ShapeProblem(Telemetry::Kind kind, const nlohmann::json& batch) {
    // Tested first because json::value throws on anything but an object.
    if (!batch.is_object()) {
        return "the batch must be a JSON object";
    }
    if (kind == Telemetry::Kind::Analytics) {
        // A missing "events" becomes null and so fails the array test; an empty array passes.
        const nlohmann::json events = batch.value("events", nlohmann::json());
        if (TextField(batch, "client_id").empty() || !events.is_array() ||
            !std::all_of(events.begin(), events.end(), IsNamedEvent)) {
            return "an analytics batch needs \"client_id\" and \"events\" with a \"name\" each";
        }
    } else if (!batch.value("reports", nlohmann::json()).is_array()) {
        return "a crash batch needs \"reports\"";
    }
    return std::nullopt;
}

// A table name cannot be a bound parameter, so it is joined into the SQL from these fixed texts.
const char* TableOf(Telemetry::Kind kind) {
    return kind == Telemetry::Kind::Analytics ? "analytics" : "crashes";
}

}  // namespace

Telemetry::Telemetry(platform::SqliteConnection& connection, WallClock clock)
    : connection_(connection), clock_(std::move(clock)) {
    connection_.Execute(
        "CREATE TABLE IF NOT EXISTS analytics (id INTEGER PRIMARY KEY, received_at INTEGER NOT NULL, body "
        "TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS crashes (id INTEGER PRIMARY KEY, received_at INTEGER NOT NULL, body TEXT "
        "NOT NULL);");
}

std::optional<std::string> Telemetry::Store(Kind kind, const nlohmann::json& batch) {
    if (std::optional<std::string> problem = ShapeProblem(kind, batch)) {
        return problem;
    }
    // The id is left out, so SQLite numbers the rows upward and ORDER BY id gives the order of
    // storing.
    connection_.Prepare(std::string("INSERT INTO ") + TableOf(kind) + " (received_at, body) VALUES (?1, ?2)")
        .Bind(1, clock_())
        .Bind(2, platform::LossyJsonText(batch))
        .Run();
    return std::nullopt;
}

std::vector<nlohmann::json> Telemetry::Stored(Kind kind) {
    platform::SqliteStatement select =
        connection_.Prepare(std::string("SELECT body FROM ") + TableOf(kind) + " ORDER BY id");
    std::vector<nlohmann::json> batches;
    while (select.Step()) {
        // With exceptions off, a text that does not parse becomes a discarded value and keeps its
        // place in the list.
        batches.push_back(nlohmann::json::parse(select.Text(0), nullptr, false));
    }
    return batches;
}

}  // namespace backend
