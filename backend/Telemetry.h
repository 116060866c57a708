#pragma once
// Analytics batches and crash reports as clients send them, kept in the store for developers to read.
// What a client reports about itself (its user id) is recorded as reported and decides nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/WallClock.h"
#include "platform/sqlite/Sqlite.h"

namespace backend {

class Telemetry {
public:
    enum class Kind { Analytics, Crash };

    Telemetry(platform::SqliteConnection& connection, WallClock clock);

    // Stores a batch; answers why it cannot be stored (not the batch's shape), or empty.
    std::optional<std::string> Store(Kind kind, const nlohmann::json& batch);
    // The stored batches of a kind, oldest first.
    std::vector<nlohmann::json> Stored(Kind kind);

private:
    platform::SqliteConnection& connection_;
    WallClock clock_;
};

}  // namespace backend
