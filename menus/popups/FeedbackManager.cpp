/*
 * Counts amounts up or down on menu texts. The public calls are static: they fetch the one service
 * instance and start a sequence on it, or write the text directly when the instant form is asked
 * for. Each sequence keeps a float for the amount on show, moves it toward the target once a frame
 * by a growing factor, and ends by writing the exact integer target. A start and target within 10
 * of each other skip the stepping and get only that last write.
 */
#include "menus/popups/FeedbackManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "common/Extensions.h"
#include "engine/content/TypeRegistry.h"
#include "engine/math/Math.h"

namespace {

using Brackwyn::Common::Extensions;

constexpr float kCloseEnough = 10.0f;  // a count this near its target writes the target
constexpr float kStepGrowth = 0.01f;   // what the lerp factor grows by each frame

// One frame's move: the shown value lerped toward the target, cut toward zero to a whole amount.
float Step(float shown, float target, float t) {
    // The cut can hold the value still for a frame: 950 toward 1000 at 0.01 gives 950.5 and so 950
    // again, and at 0.02 it gives 951. The growing factor is what gets a count past this.
    return static_cast<float>(static_cast<std::int64_t>(engine::Lerp(shown, target, t)));
}

// "{0:0.###}": up to three decimals, trailing zeros dropped.
std::string UpToThreeDecimals(float value) {
    char digits[48];
    std::snprintf(digits, sizeof digits, "%.3f", static_cast<double>(value));
    std::string text(digits);
    // The three decimals guarantee a point in the text, and the stripping halts there, so zeros of
    // the whole part survive: "1.500" becomes "1.5", and "100.000" becomes "100." and then "100".
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// A signed decimal whole number with blanks around it; anything else reads as 0.
std::int64_t ParseWhole(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes a minus sign but no plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole text: "12.5k" stops at the point and gives 0, as do an empty
    // text and a number too large for 64 bits.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

}  // namespace

// 1,234,567,890 gives "1.235b"; amounts under a billion, negative ones included, go to the shared
// k format.
std::string FeedbackManager::Shortened(std::int64_t value) {
    if (value >= 1'000'000'000) {
        return UpToThreeDecimals(static_cast<float>(value) / 1'000'000'000.0f) + "b";
    }
    return Extensions::ToKFormat(value);
}

void FeedbackManager::UpdateNumbers(std::int64_t oldValue, std::int64_t newValue, engine::Text& textBox,
                                    bool instant) {
    if (instant) {
        textBox.text = Shortened(newValue);
        return;
    }
    FeedbackManager& service = Instance();
    service.StartSequence(service._UpdateNumbers(oldValue, newValue, textBox));
}

// A text of "250" with 50 to add counts from 250 to 300; "1.2k" does not parse, so it counts from
// 0 to 50.
void FeedbackManager::UpdateCoins(std::int64_t CoinsToAdd, engine::Text& textBox, bool useKFormat) {
    CountCoins(ParseWhole(textBox.text), CoinsToAdd, textBox, useKFormat);
}

void FeedbackManager::CountCoins(std::int64_t from, std::int64_t CoinsToAdd, engine::Text& textBox,
                                 bool useKFormat) {
    FeedbackManager& service = Instance();
    service.StartSequence(service._UpdateCoins(from, CoinsToAdd, textBox, useKFormat));
}

// A text box that goes away ends its count.
engine::Sequence FeedbackManager::_UpdateNumbers(std::int64_t oldValue, std::int64_t newValue,
                                                 engine::Ref<engine::Text> textBox) {
    const auto target = static_cast<float>(newValue);
    float shown = static_cast<float>(oldValue);
    float t = 0.0f;
    while (std::abs(shown - target) > kCloseEnough) {
        co_await engine::NextFrame();
        // Tested after each wait, because the box can be destroyed between two frames.
        if (!textBox) {
            co_return;
        }
        // The factor is raised after the step, so the first frame uses 0 and shows the old amount.
        shown = Step(shown, target, t);
        t += kStepGrowth;
        textBox->text = Extensions::ToKFormat(static_cast<std::int64_t>(shown));
    }
    if (textBox) {
        textBox->text = Extensions::ToKFormat(newValue);
    }
}

// Ends on magnitudes, so a count that crosses zero to the same size ends at once.
engine::Sequence FeedbackManager::_UpdateCoins(std::int64_t parsedCoins, std::int64_t CoinsToAdd,
                                               engine::Ref<engine::Text> textBox, bool useKFormat) {
    const std::int64_t total = parsedCoins + CoinsToAdd;
    const auto target = static_cast<float>(total);
    // The captured references are to the sequence's own parameters, which live in its frame across
    // the waits.
    const auto write = [&](std::int64_t value) {
        textBox->text = useKFormat ? Extensions::ToKFormat(value) : std::to_string(value);
    };
    float shown = static_cast<float>(parsedCoins);
    float t = 0.0f;
    while (std::abs(std::abs(shown) - std::abs(target)) > kCloseEnough) {
        co_await engine::NextFrame();
        if (!textBox) {
            co_return;
        }
        shown = Step(shown, target, t);
        t += kStepGrowth;
        write(static_cast<std::int64_t>(shown));
    }
    if (textBox) {
        // Written from the integer, since a float cannot hold each whole number above 16,777,216.
        write(total);
    }
}

void FeedbackManager::Describe(engine::TypeBuilder<FeedbackManager>& /*type*/) {}
