#pragma once
// Calendar time as the cloud clients and the local backend read it, injectable so that tests can let
// tokens and caches age without waiting.

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

using WallClock = std::function<std::int64_t()>;  // milliseconds since 1970-01-01 00:00 UTC

inline std::int64_t SystemMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace platform
