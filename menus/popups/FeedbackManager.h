#pragma once
// The menus' feedback service, which lives for the whole process so that a count keeps running when
// the screen that asked for it changes. For now it holds the number counters of the header: a text
// counted from one amount to another over about a hundred frames, each frame closing a growing share
// of the distance left.

#include <cstdint>
#include <string>

#include "common/Singleton.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Graphic.h"

class FeedbackManager : public Brackwyn::Common::SingletonPersistant<FeedbackManager> {
public:
    static void Describe(engine::TypeBuilder<FeedbackManager>& type);

    // Shows `newValue` at once, shortened, when `instant`; else counts the text from `oldValue` to
    // `newValue`, each step in the k format.
    static void UpdateNumbers(std::int64_t oldValue, std::int64_t newValue, engine::Text& textBox,
                              bool instant);
    // Counts the text up by `CoinsToAdd` from the amount it shows; a text that is no whole number (a
    // shortened amount among them) counts from 0.
    static void UpdateCoins(std::int64_t CoinsToAdd, engine::Text& textBox, bool useKFormat);
    // The same count from an amount the caller knows, whatever the text shows.
    static void CountCoins(std::int64_t from, std::int64_t CoinsToAdd, engine::Text& textBox,
                           bool useKFormat);

    // The instant form's text: 100,000 and up in k, m or b.
    static std::string Shortened(std::int64_t value);

private:
    engine::Sequence _UpdateNumbers(std::int64_t oldValue, std::int64_t newValue,
                                    engine::Ref<engine::Text> textBox);
    engine::Sequence _UpdateCoins(std::int64_t parsedCoins, std::int64_t CoinsToAdd,
                                  engine::Ref<engine::Text> textBox, bool useKFormat);
};
