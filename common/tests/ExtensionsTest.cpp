#include <gtest/gtest.h>

#include <limits>

#include "common/Extensions.h"
#include "common/SeparatedInputField.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "testkit/TemporaryPreferences.h"

namespace Brackwyn::Common {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

TEST(ExtensionsTest, AmountsAreShortenedWithTheirUnit) {
    const struct {
        std::int64_t amount;
        const char* text;
    } cases[] = {
        {99'999, "99999"},
        {100'000, "100k"},
        {123'456, "123.5k"},
        {999'999, "1000k"},
        {1'000'000, "1m"},
        {1'234'567, "1.23m"},
        {99'999'999, "100m"},
        {123'456'789, "123.5m"},
        {1'000'000'000, "1b"},
        {2'500'000'000, "2.5b"},
        {-250'000, "-250000"},
        {0, "0"},
        {9'223'372'036'854'775'807, "9223372000b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::ToKFormat(c.amount), c.text) << c.amount;
        if (c.amount >= std::numeric_limits<std::int32_t>::min() &&
            c.amount <= std::numeric_limits<std::int32_t>::max()) {
            EXPECT_EQ(Extensions::ToKFormat(static_cast<std::int32_t>(c.amount)), c.text) << c.amount;
        }
    }
}

TEST(ExtensionsTest, MatchAndRespawnTimers) {
    const struct {
        float timer;
        const char* minutesAndSeconds;
        const char* seconds;
    } cases[] = {
        {0.0f, "00:00", "00"},
        {0.3f, "00:01", "01"},
        {4.2f, "00:05", "05"},
        {59.5f, "00:59", "60"},
        {60.0f, "01:00", "00"},
        {119.5f, "01:59", "60"},
        {6000.0f, "99:00", "00"},
        {-5.0f, "00:00", "00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00", "00"},
        {std::numeric_limits<float>::infinity(), "99:00", "00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::FloatToTimerInMinutesAndSeconds(c.timer), c.minutesAndSeconds) << c.timer;
        EXPECT_EQ(Extensions::FloatToTimerInSeconds(c.timer), c.seconds) << c.timer;
    }
}

TEST(ExtensionsTest, CountDownTexts) {
    const struct {
        milliseconds span;
        const char* full;
        const char* largestTwo;
    } cases[] = {
        {days(1) + hours(2) + minutes(3) + seconds(4), "1d 02h 03m 04s", "1d 02h"},
        {days(12) + seconds(5), "12d 00h 00m 05s", "12d 00h"},
        {hours(2) + minutes(5), "2h 05m 00s", "2h 05m"},
        {minutes(5) + seconds(9), "5m 09s", "5m"},
        {seconds(59) + milliseconds(999), "59s", "59s"},
        {milliseconds(0), "0s", "0s"},
        {-seconds(5), "-5s", "-5s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::ToTimerString(c.span), c.full) << c.full;
        EXPECT_EQ(Extensions::ToTimerStringLargestTwo(c.span), c.largestTwo) << c.full;
    }
}

// Sets the language the formats read, as the menus' selector does, in a device store of the test's
// own; back to English afterwards.
class DayTextTest : public ::testing::Test, private ILanguageSelector {
protected:
    ~DayTextTest() override { ChangeLanguage(Language::English); }
    static void Speak(Language language) { ChangeLanguage(language); }

    testkit::TemporaryPreferences preferences_{"days"};
};

// Arabic words as the display shaping gives them: "\u0645\uFEEE\uFEF3" is day (يوم), shown right to
// left with its lone meem as the plain letter; the others likewise.
constexpr const char* kArabicDay = "\u0645\uFEEE\uFEF3";
constexpr const char* kArabicDays = "\u0645\uFE8E\uFEF3\u0623";
constexpr const char* kArabicYear = "\uFE94\uFEE8\uFEB3";

TEST_F(DayTextTest, DayCountsInThreeLanguages) {
    const auto daysFormat = &Extensions::ToDaysFormat;
    const auto absoluteDays = &Extensions::ToAbsoluteDays;
    const struct {
        std::string (*format)(int);
        Language language;
        int days;
        std::string text;
    } cases[] = {
        // the largest whole unit
        {daysFormat, Language::English, 1, "1 Day"},
        {daysFormat, Language::English, 0, "1 Day"},
        {daysFormat, Language::English, -3, "1 Day"},
        {daysFormat, Language::English, 6, "6 Days"},
        {daysFormat, Language::English, 13, "1 Week"},
        {daysFormat, Language::English, 29, "4 Weeks"},
        {daysFormat, Language::English, 59, "1 Month"},
        {daysFormat, Language::English, 364, "12 Months"},
        {daysFormat, Language::English, 729, "1 year"},
        {daysFormat, Language::English, 800, "2 years"},
        {daysFormat, Language::Hindi, 1, "1 दिन"},
        {daysFormat, Language::Hindi, 14, "2 सप्ताह"},
        {daysFormat, Language::Hindi, 60, "2 महीने"},
        {daysFormat, Language::Hindi, 800, "2 वर्षों"},
        {daysFormat, Language::Arabic, 1, std::string("1 ") + kArabicDay},
        {daysFormat, Language::Arabic, 5, std::string("5 ") + kArabicDays},
        {daysFormat, Language::Arabic, 400, std::string("1 ") + kArabicYear},
        {daysFormat, static_cast<Language>(7), 6, "6 दिन"},  // out of range: the last language
        // days only; in Arabic the word comes first and counts 3 to 10 take the plural
        {absoluteDays, Language::English, 1, "1 Day"},
        {absoluteDays, Language::English, 2, "2 Days"},
        {absoluteDays, Language::English, 40, "40 Days"},
        {absoluteDays, Language::Hindi, 3, "3 दिन"},
        {absoluteDays, Language::Arabic, 2, std::string(kArabicDay) + " 2"},
        {absoluteDays, Language::Arabic, 3, std::string(kArabicDays) + " 3"},
        {absoluteDays, Language::Arabic, 10, std::string(kArabicDays) + " 10"},
        {absoluteDays, Language::Arabic, 11, std::string(kArabicDay) + " 11"},
    };
    for (const auto& c : cases) {
        Speak(c.language);
        EXPECT_EQ(c.format(c.days), c.text) << static_cast<int>(c.language) << " " << c.days;
    }
}

TEST(ExtensionsTest, DayTextsAreEnglishBeforeALanguageIsPicked) {
    EXPECT_EQ(Extensions::ToDaysFormat(3), "3 Days");
}

TEST(ExtensionsTest, DigitGroupingFromTheRight) {
    const struct {
        const char* text;
        int group;
        const char* separator;
        const char* separated;
    } cases[] = {
        {"1234567", 3, ",", "1,234,567"},
        {"123456", 3, ",", "123,456"},
        {"123", 3, ",", "123"},
        {"12", 3, ",", "12"},
        {"-123456", 3, ",", "-,123,456"},
        {"abcdefghij", 4, "-", "ab-cdef-ghij"},
        {"", 3, ",", ""},
        {"٠١٢٣", 2, ".", "٠١.٢٣"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeparatedInputField::SeparateString(c.text, c.group, c.separator), c.separated) << c.text;
    }
}

TEST(ExtensionsTest, DigitGroupingOfSizeZeroOrLessIsAnError) {
    for (int group : {0, -3}) {
        engine::LogCapture log;
        EXPECT_EQ(SeparatedInputField::SeparateString("1234567", group, ","), "1234567");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "group size must be above 0")) << group;
    }
}

// Hands out scripted numbers and records the ranges asked for.
struct ScriptedRandom {
    std::vector<int> values;
    std::vector<std::pair<int, int>> ranges;
    int Next(int min, int max) {
        ranges.emplace_back(min, max);
        const int value = values.at(ranges.size() - 1);
        return value;
    }
};

TEST(ExtensionsTest, RandomVectorDrawsUpThenForwardThenRight) {
    ScriptedRandom random{{7, 42, 99}, {}};
    EXPECT_EQ(Extensions::RandomVector(random), engine::Vec3(99.0f, 7.0f, 42.0f));
    EXPECT_EQ(random.ranges, (std::vector<std::pair<int, int>>{{0, 100}, {0, 100}, {0, 100}}));
}

TEST(ExtensionsTest, ShuffleSwapsEachLastElementWithADrawnOne) {
    std::vector<char> list{'a', 'b', 'c', 'd'};
    ScriptedRandom random{{1, 2, 0}, {}};
    Extensions::Shuffle(list, random);
    EXPECT_EQ(random.ranges, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));
    // swap(1, 3): a d c b; swap(2, 2): a d c b; swap(0, 1): d a c b
    EXPECT_EQ(list, (std::vector<char>{'d', 'a', 'c', 'b'}));
}

struct Screen : engine::Component {};

class DelayFuncTest : public ::testing::Test {
protected:
    engine::Engine engine{std::make_unique<engine::FixedClock>(0.1)};
    engine::SceneObject& object = engine::SceneObject::Create("screen");
    Screen& screen = object.AddComponent<Screen>();
    int runs = 0;
};

TEST_F(DelayFuncTest, RunsOnceAfterTheDelayInGameTime) {
    Extentions::DelayFunc(
        screen, [this] { ++runs; }, 0.5f);
    engine.RunFrames(4);
    EXPECT_EQ(runs, 0);
    engine::Time::SetTimeScale(0.0f);
    engine.RunFrames(10);
    EXPECT_EQ(runs, 0);
    engine::Time::SetTimeScale(1.0f);
    engine.RunFrames(1);
    EXPECT_EQ(runs, 1);
    engine.RunFrames(10);
    EXPECT_EQ(runs, 1);
}

TEST_F(DelayFuncTest, NeverRunsWhenTheObjectIsSwitchedOffFirst) {
    Extentions::DelayFunc(
        screen, [this] { ++runs; }, 0.2f);
    engine.Tick();
    object.SetActive(false);
    object.SetActive(true);
    engine.RunFrames(10);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace Brackwyn::Common
