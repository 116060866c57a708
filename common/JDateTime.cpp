#include "common/JDateTime.h"

namespace Brackwyn {

JDateTime::JDateTime(std::chrono::system_clock::time_point instant)
    : value(std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count()) {}

JDateTime JDateTime::NowTimestamp() {
    return JDateTime(std::chrono::system_clock::now());
}

std::tm JDateTime::ToLocalTime() const {
    const std::time_t seconds =
        std::chrono::floor<std::chrono::seconds>(ToInstant()).time_since_epoch().count();
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

void to_json(nlohmann::json& json, const JDateTime& time) {
    json = nlohmann::json{{"value", time.value}};
}

void from_json(const nlohmann::json& json, JDateTime& time) {
    const nlohmann::json& value = json.at("value");
    if (!value.is_number_integer()) {
        throw nlohmann::json::type_error::create(
            302, "\"value\" must be a whole number of milliseconds, not " + value.dump(), &json);
    }
    time.value = value.get<std::int64_t>();
}

}  // namespace Brackwyn
