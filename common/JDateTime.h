#pragma once
// The millisecond timestamp of every stored or sent record.
//
// Compare and subtract timestamps (or their instants), never local times: local time is for display
// only, and a change of the device's time zone or daylight saving must not move a ban, a mission or a
// loot-box timer.

#include <chrono>
#include <compare>
#include <cstdint>
#include <ctime>

#include <nlohmann/json.hpp>

#include "common/RecordJson.h"

namespace Brackwyn {

struct JDateTime {
    using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

    std::int64_t value = 0;  // milliseconds since 1970-01-01 00:00:00 UTC; 0 means "never"

    JDateTime() = default;
    explicit JDateTime(std::int64_t timestamp) : value(timestamp) {}
    // The whole milliseconds of a UTC instant; a fraction of a millisecond is dropped.
    explicit JDateTime(std::chrono::system_clock::time_point instant);

    static JDateTime NowTimestamp();

    Instant ToInstant() const { return Instant(std::chrono::milliseconds(value)); }
    // The calendar date and time in the device's time zone, for display; milliseconds are left out.
    std::tm ToLocalTime() const;

    auto operator<=>(const JDateTime&) const = default;
};

// {"value": n}; a record that holds a time needs its whole number of milliseconds.
template <Common::JsonValue Json>
void to_json(Json& json, const JDateTime& time) {
    json = Json{{"value", time.value}};
}
template <Common::JsonValue Json>
void from_json(const Json& json, JDateTime& time) {
    const Json& value = json.at("value");
    if (!value.is_number_integer()) {
        throw nlohmann::json::type_error::create(
            302, "\"value\" must be a whole number of milliseconds, not " + value.dump(), &json);
    }
    time.value = value.template get<std::int64_t>();
}

}  // namespace Brackwyn
