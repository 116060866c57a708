/*
 * Takes millisecond counts from the system clock and breaks them down into local calendar fields.
 */
#include "common/JDateTime.h"

namespace Brackwyn {

JDateTime::JDateTime(std::chrono::system_clock::time_point instant)
    : value(std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count()) {}

JDateTime JDateTime::NowTimestamp() {
    return JDateTime(std::chrono::system_clock::now());
}

std::tm JDateTime::ToLocalTime() const {
    // Floor rounds towards the past, so -1 ms gives second -1 where truncation would give 0.
    const std::time_t seconds =
        std::chrono::floor<std::chrono::seconds>(ToInstant()).time_since_epoch().count();
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace Brackwyn
