/*
 * Checks that a picked language changes the text of the common day format, and that the change
 * event fires only when the language really changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/Extensions.h"
#include "menus/LanguageSelector.h"

namespace {

TEST(LanguageSelectorTest, ThePickedLanguageReachesTheCommonFormatsAndItsChangeEvent) {
    std::vector<Language> changes;
    const auto record = [&changes](Language language) { changes.push_back(language); };
    ILanguageSelector::OnLanguageChanged().Add(std::function<void(Language)>(record));
    EXPECT_EQ(ILanguageSelector::CurrentLanguage(), Language::English);
    EXPECT_EQ(Brackwyn::Common::Extensions::ToDaysFormat(3), "3 Days");

    LanguageSelector::SetCurrentLanguage(Language::Hindi);
    EXPECT_EQ(Brackwyn::Common::Extensions::ToDaysFormat(3), "3 दिन");
    // Hindi is already current here, so this call must add nothing; the list ends with two entries
    // for three picks.
    LanguageSelector::SetCurrentLanguage(Language::Hindi);
    LanguageSelector::SetCurrentLanguage(Language::English);
    EXPECT_EQ(changes, (std::vector<Language>{Language::Hindi, Language::English}))
        << "raised once for each change, not for picking the current language again";
    // The listener refers to the local vector, so it has to go before that vector does.
    ILanguageSelector::OnLanguageChanged().Clear();
}

}  // namespace
