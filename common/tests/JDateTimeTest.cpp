/*
 * Checks that a millisecond timestamp is floored from the system clock, converts to an instant and
 * back, and reads and writes JSON. Local time depends on the TZ variable of the whole process, so
 * the display test pins a zone through a scoped guard before it converts anything. The stored
 * value itself does not depend on the zone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "common/JDateTime.h"

namespace Brackwyn {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

// Puts the process in a fixed time zone for the life of the test.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // The text is copied into a string because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* current = std::getenv("TZ")) {
            previous_ = current;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        // A TZ that was unset goes back to unset, which is not the same as empty.
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> previous_;
};

TEST(JDateTimeTest, NowIsTheWallClockInWholeMillisecondsNeverRoundedUp) {
    // Floored like the value under test, so the bounds hold even when all three readings fall in
    // one millisecond.
    const auto before = std::chrono::floor<milliseconds>(system_clock::now());
    const JDateTime now = JDateTime::NowTimestamp();
    const auto after = std::chrono::floor<milliseconds>(system_clock::now());
    EXPECT_LE(before.time_since_epoch().count(), now.value);
    EXPECT_LE(now.value, after.time_since_epoch().count());
    EXPECT_EQ(JDateTime(system_clock::time_point(std::chrono::microseconds(5999))).value, 5);
}

TEST(JDateTimeTest, InstantsRoundTripAndLocalTimeIsOnlyForDisplay) {
    const TimeZone zone("XST-3");  // three hours east of UTC
    const std::tm epoch = JDateTime(0).ToLocalTime();
    EXPECT_EQ(epoch.tm_year, 70);
    EXPECT_EQ(epoch.tm_mday, 1);
    EXPECT_EQ(epoch.tm_hour, 3);

    // 22:00 UTC on 31 March is 01:00 on 1 April at three hours east.
    const system_clock::time_point instant =
        std::chrono::sys_days(std::chrono::year(2024) / 3 / 31) + std::chrono::hours(22) + milliseconds(123);
    const JDateTime stamp(instant);
    EXPECT_EQ(stamp.ToInstant(), instant);
    EXPECT_EQ(stamp.ToLocalTime().tm_mday, 1);  // already April in local time
    EXPECT_LT(stamp, JDateTime(stamp.value + 1));
}

TEST(JDateTimeTest, JsonIsAnObjectWithTheValue) {
    EXPECT_EQ(nlohmann::json(JDateTime(5)).dump(), R"({"value":5})");
    EXPECT_EQ(nlohmann::json::parse(R"({"value": 1700000000123})").get<JDateTime>().value, 1700000000123);
    for (const char* bad : {R"({})", R"({"value": "5"})", R"({"value": 5.5})", R"(5)"}) {
        EXPECT_THROW(nlohmann::json::parse(bad).get<JDateTime>(), nlohmann::json::exception) << bad;
    }
}

}  // namespace
}  // namespace Brackwyn
