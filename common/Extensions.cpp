#include "common/Extensions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <locale>
#include <system_error>

#include "common/StringExtension.h"
#include "interfaces/menus/ILanguageSelector.h"

namespace Brackwyn::Common {
namespace {

// Single precision keeps 7 significant digits when written with a custom format.
constexpr int kSignificantDigits = 7;

// `value` as the custom formats "0.#" (one decimal) and "0.##" (two) write it: first rounded to its
// significant digits, then to at most `maxDecimals` decimals, half away from zero, trailing zeros
// dropped. Rounding works on the decimal digits, so 123.45 gives 123.5 and not 123.4.
std::string FormatDecimals(float value, int maxDecimals) {
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value),
                                            std::chars_format::scientific, kSignificantDigits - 1);
    if (error != std::errc()) {
        return "0";
    }
    // "d.dddddde+XX": the digits, and where the decimal point goes among them.
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t exponentAt = scientific.find('e');
    std::string digits =
        std::string(scientific.substr(0, 1)) + std::string(scientific.substr(2, exponentAt - 2));
    int exponent = 0;
    const std::size_t exponentDigits = exponentAt + (scientific[exponentAt + 1] == '+' ? 2 : 1);
    std::from_chars(scientific.data() + exponentDigits, scientific.data() + scientific.size(), exponent);
    int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    } else if (integerDigits > static_cast<int>(digits.size())) {
        digits.append(static_cast<std::size_t>(integerDigits) - digits.size(), '0');
    }

    const auto kept = static_cast<std::size_t>(integerDigits + maxDecimals);
    if (digits.size() > kept) {
        const bool roundUp = digits[kept] >= '5';
        digits.resize(kept);
        for (std::size_t i = kept; roundUp && i-- > 0;) {
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++integerDigits;
            }
        }
    }
    std::string text = digits.substr(0, static_cast<std::size_t>(integerDigits));
    std::string decimals = digits.substr(static_cast<std::size_t>(integerDigits));
    while (!decimals.empty() && decimals.back() == '0') {
        decimals.pop_back();
    }
    if (!decimals.empty()) {
        text += "." + decimals;
    }
    return value < 0.0f && text != "0" ? "-" + text : text;
}

// The integer with at least `digits` digits, zero-padded after its sign ("D2": -5 is "-05").
std::string Padded(long long value, int digits) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < digits) {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    return value < 0 ? "-" + text : text;
}

// Rounded and clamped in floating point, so that no time (not even NaN) overflows an int.
int ClampToWhole(float value, int min, int max) {
    if (!(value > static_cast<float>(min))) {
        return min;
    }
    if (value >= static_cast<float>(max)) {
        return max;
    }
    return static_cast<int>(value);
}

int SecondsWithinMinute(float timer) {
    return ClampToWhole(std::ceil(std::fmod(timer, 60.0f)), 0, 99);
}

// Days, hours (0 to 23), minutes and seconds of a span; parts of a negative span are negative.
struct SpanParts {
    static constexpr std::array<const char*, 4> kUnits{"d", "h", "m", "s"};
    std::array<long long, 4> values;

    // Whole seconds toward zero, as the parts of a span count them.
    explicit SpanParts(std::chrono::milliseconds span)
        : values(Split(std::chrono::duration_cast<std::chrono::seconds>(span).count())) {}
    static std::array<long long, 4> Split(long long seconds) {
        return {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
    }
    // The first part above 0 among days, hours and minutes; the seconds otherwise.
    std::size_t Largest() const {
        std::size_t part = 0;
        while (part < 3 && values[part] <= 0) {
            ++part;
        }
        return part;
    }
    // Parts `first` to `last`: the first with at least one digit, the others with two.
    std::string Join(std::size_t first, std::size_t last) const {
        std::string text;
        for (std::size_t part = first; part <= last; ++part) {
            text += (part == first ? "" : " ") + Padded(values[part], part == first ? 1 : 2) + kUnits[part];
        }
        return text;
    }
};

enum class DayWord { OneDay, Days, OneWeek, Weeks, OneMonth, Months, OneYear, Years };

// English, Arabic, Hindi.
constexpr std::array<std::array<std::string_view, 3>, 8> kDayWords{{
    {"Day", "يوم", "दिन"},
    {"Days", "أيام", "दिन"},
    {"Week", "أسبوع", "सप्ताह"},
    {"Weeks", "أسابيع", "सप्ताह"},
    {"Month", "شهر", "महीना"},
    {"Months", "أشهر", "महीने"},
    {"year", "سنة", "साल"},
    {"years", "سنوات", "वर्षों"},
}};

int CurrentLanguageIndex() {
    return std::clamp(static_cast<int>(ILanguageSelector::CurrentLanguage()), 0, 2);
}

std::string Word(DayWord word) {
    const int language = CurrentLanguageIndex();
    const std::string_view text =
        kDayWords[static_cast<std::size_t>(word)][static_cast<std::size_t>(language)];
    return language == static_cast<int>(Language::Arabic) ? StringExtension::FixRtlLetters(text)
                                                          : std::string(text);
}

std::string Count(long long count, DayWord word) {
    return std::to_string(count) + " " + Word(word);
}

}  // namespace

std::string Extensions::ToKFormat(std::int32_t value) {
    return ToKFormat(static_cast<std::int64_t>(value));
}

std::string Extensions::ToKFormat(std::int64_t value) {
    const auto amount = static_cast<float>(value);
    if (value < 100'000) {
        return std::to_string(value);
    }
    if (value < 1'000'000) {
        return FormatDecimals(amount / 1000.0f, 1) + "k";
    }
    if (value < 100'000'000) {
        return FormatDecimals(amount / 1'000'000.0f, 2) + "m";
    }
    if (value < 1'000'000'000) {
        return FormatDecimals(amount / 1'000'000.0f, 1) + "m";
    }
    return FormatDecimals(amount / 1'000'000'000.0f, 2) + "b";
}

std::string Extensions::FloatToTimerInMinutesAndSeconds(float timer) {
    const int seconds = std::min(SecondsWithinMinute(timer), 59);
    const int minutes = ClampToWhole(std::floor(timer / 60.0f), 0, 99);
    return Padded(minutes, 2) + ":" + Padded(seconds, 2);
}

std::string Extensions::FloatToTimerInSeconds(float timer) {
    return Padded(SecondsWithinMinute(timer), 2);
}

std::string Extensions::ToTimerString(std::chrono::milliseconds timeSpan) {
    const SpanParts parts(timeSpan);
    return parts.Join(parts.Largest(), 3);
}

std::string Extensions::ToTimerStringLargestTwo(std::chrono::milliseconds timeSpan) {
    const SpanParts parts(timeSpan);
    const std::size_t largest = parts.Largest();
    return parts.Join(largest, largest == 3 ? 3 : std::min<std::size_t>(largest + 1, 2));
}

std::string Extensions::ToDaysFormat(int value) {
    if (value >= 730) {
        return Count(value / 365, DayWord::Years);
    }
    if (value >= 365) {
        return Count(1, DayWord::OneYear);
    }
    if (value >= 60) {
        return Count(value / 30, DayWord::Months);
    }
    if (value >= 30) {
        return Count(1, DayWord::OneMonth);
    }
    if (value >= 14) {
        return Count(value / 7, DayWord::Weeks);
    }
    if (value >= 7) {
        return Count(1, DayWord::OneWeek);
    }
    if (value >= 2) {
        return Count(value, DayWord::Days);
    }
    return Count(1, DayWord::OneDay);
}

std::string Extensions::ToAbsoluteDays(int value) {
    if (CurrentLanguageIndex() == static_cast<int>(Language::Arabic)) {
        // Arabic counts 3 to 10 take the plural; the word comes first.
        return Word(value >= 3 && value <= 10 ? DayWord::Days : DayWord::OneDay) + " " +
               std::to_string(value);
    }
    return Count(value, value > 1 ? DayWord::Days : DayWord::OneDay);
}

int Extensions::Compare(std::string_view a, std::string_view b) {
    const auto& collate = std::use_facet<std::collate<char>>(std::locale());
    return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

}  // namespace Brackwyn::Common

void Extentions::DelayFunc(engine::Component& mb, std::function<void()> action, float timer) {
    mb.StartSequence(InvokeFunc(std::move(action), timer));
}

engine::Sequence Extentions::InvokeFunc(std::function<void()> action, float timer) {
    co_await engine::WaitSeconds(timer);
    action();
}
