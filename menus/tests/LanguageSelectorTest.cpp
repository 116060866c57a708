#include <gtest/gtest.h>

#include "common/Extensions.h"
#include "menus/LanguageSelector.h"

namespace {

TEST(LanguageSelectorTest, TheCommonFormatsReadTheCurrentLanguage) {
    LanguageSelector::ConnectLanguageSource();
    EXPECT_EQ(LanguageSelector::CurrentLanguage(), Language::English);
    EXPECT_EQ(Brackwyn::Common::Extensions::ToDaysFormat(3), "3 Days");
    LanguageSelector::SetCurrentLanguage(Language::Hindi);
    EXPECT_EQ(Brackwyn::Common::Extensions::ToDaysFormat(3), "3 दिन");
    LanguageSelector::SetCurrentLanguage(Language::English);
    Brackwyn::Common::LanguageSource::Install(nullptr);
}

}  // namespace
