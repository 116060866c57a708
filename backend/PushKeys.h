#pragma once
// Keys for appended children: eight characters of the millisecond time and twelve random ones, in an
// alphabet whose order is the byte order, so that keys sort by the time they were made. Two keys in
// the same millisecond differ by an increment of the random part, so they still sort in order.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

namespace backend {

class PushKeys {
public:
    std::string Next(std::int64_t nowMilliseconds);

private:
    std::mutex mutex_;
    std::int64_t lastTime_ = -1;
    std::array<int, 12> lastRandom_{};
};

}  // namespace backend
