#pragma once
// The short texts the interface shows for numbers and time spans, and a few general helpers.
// Number texts use "." as the decimal point whatever the machine's locale. Main thread only.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"

namespace Brackwyn::Common {

class Extensions {
public:
    // Amounts from 100,000 up shortened with k, m or b ("123.5k", "1.23m", "2.5b").
    static std::string ToKFormat(std::int32_t value);
    static std::string ToKFormat(std::int64_t value);
    // "mm:ss", each part clamped to 0 to 99; seconds are rounded up but never show 60.
    static std::string FloatToTimerInMinutesAndSeconds(float timer);
    // "ss": the seconds within the minute, rounded up.
    static std::string FloatToTimerInSeconds(float timer);
    // "1d 02h 03m 04s" from the largest part that is above 0 down to the seconds.
    static std::string ToTimerString(std::chrono::milliseconds timeSpan);
    // The same, with at most the two largest parts ("1d 02h", "2h 05m"); minutes stand alone ("5m").
    static std::string ToTimerStringLargestTwo(std::chrono::milliseconds timeSpan);
    // A day count in its largest whole unit ("4 Weeks") in the current language.
    static std::string ToDaysFormat(int value);
    // A day count in days, in the current language.
    static std::string ToAbsoluteDays(int value);

    static bool AlmostEquals(float target, float second, float floatDiff) {
        return std::abs(target - second) < floatDiff;
    }
    // Comparisons of texts by the collation of the global locale.
    static bool IsLessThan(std::string_view a, std::string_view b) { return Compare(a, b) < 0; }
    static bool IsGreaterThan(std::string_view a, std::string_view b) { return Compare(a, b) > 0; }
    static bool IsEqualTo(std::string_view a, std::string_view b) { return Compare(a, b) == 0; }

    // up x a + forward x b + right x c, with a, b, c drawn in this order from 0 to 99.
    // `random.Next(min, max)` gives an int in [min, max), like the gameplay generator.
    template <class Generator>
    static engine::Vec3 RandomVector(Generator& random) {
        const int up = random.Next(0, 100);
        const int forward = random.Next(0, 100);
        const int right = random.Next(0, 100);
        return engine::axis::Up * static_cast<float>(up) +
               engine::axis::Forward * static_cast<float>(forward) +
               engine::axis::Right * static_cast<float>(right);
    }

    // Fisher-Yates, drawing from `random` as RandomVector does.
    template <class T, class Generator>
    static void Shuffle(std::vector<T>& list, Generator& random) {
        for (std::size_t n = list.size(); n > 1; --n) {
            const auto k = static_cast<std::size_t>(random.Next(0, static_cast<int>(n)));
            std::swap(list[k], list[n - 1]);
        }
    }

private:
    static int Compare(std::string_view a, std::string_view b);
};

}  // namespace Brackwyn::Common

// Short delays on a scene component.
class Extentions {
public:
    // Runs `action` once, `timer` seconds of game time later, unless `mb`'s object is deactivated or
    // destroyed first.
    static void DelayFunc(engine::Component& mb, std::function<void()> action, float timer);
    // Waits `timer` seconds of game time (so it stalls while the game is paused), then runs `action`.
    static engine::Sequence InvokeFunc(std::function<void()> action, float timer);
};
