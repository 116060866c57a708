/*
 * Checks the translation table from two sides: the content pack's own rows, and the lookup rules
 * on a few rows made for the purpose. The first test loads the pack directly and reads the table
 * through Find, then inspects what was logged. The fixture tests run in a game scene whose table
 * they overwrite, pick a language through Speak, and compare the static lookups and the
 * text-widget setters with the expected strings. The current language is state shared beyond a
 * single fixture, so each test sets it before looking anything up, and the fixture's destructor
 * puts it back to English.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/StringExtension.h"
#include "common/Translation.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "menus/MenusContent.h"
#include "testkit/GameScene.h"
#include "testkit/PackLoading.h"
#include "testkit/TemporaryPreferences.h"

namespace {

// Every key the game asks the table for.
const std::vector<std::string> kRequestedKeys = {
    "Connection-Issue-Title",
    "Connection-Issue-Message",
    "Purchasing-AppNotFound-Title",
    "Purchasing-AppNotFound-Message",
    "Purchasing-PurchasingUnavailable-Title",
    "Purchasing-PurchasingUnavailable-Message",
    "Purchasing-UserCancelled-Title",
    "Purchasing-UserCancelled-Message",
    "Purchasing-PaymentDeclined-Title",
    "Purchasing-PaymentDeclined-Message",
    "Purchasing-ProductUnavailable-Title",
    "Purchasing-ProductUnavailable-Message",
    "Purchasing-ExistingPurchasePending-Title",
    "Purchasing-ExistingPurchasePending-Message",
    "Purchasing-PurchaseSuccess-Title",
    "General-Error-Occurred-Title",
    "General-Error-Occurred-Message",
    "LootBox-Locked-Free-Title",
    "LootBox-Locked-Free-Message",
    "WatchAd-NoAds-Title",
    "WatchAd-NoAds-Message",
    "WatchAd-Failed-Title",
    "WatchAd-Failed-Message",
    "Okay",
};

TEST(ShippedTranslationTest, HoldsEveryRequestedKeyInEnglishAndArabicAndNamesItsFallbacksInOneLine) {
    // The capture has to exist before the pack is loaded and the keys are looked up, or the
    // fallback line checked at the end could be missed.
    engine::LogCapture log;
    engine::TypeRegistry registry;
    RegisterMenusContent(registry);
    const auto content = testkit::LoadPack("content", registry, {"resources"});
    ASSERT_NE(content, nullptr);
    const auto* table = content->Resource<Translation>("Translation");
    ASSERT_NE(table, nullptr);
    for (const std::string& key : kRequestedKeys) {
        SCOPED_TRACE(key);
        // A missing key ends the test, because texts is dereferenced next. An empty cell is only
        // recorded as a failure, so one run can list several of them. Hindi is not required here,
        // as its gaps are covered by the fallback line below.
        const LocalizedString* texts = table->Find(key);
        ASSERT_NE(texts, nullptr) << "the table lacks a key the game asks for";
        EXPECT_FALSE(texts->English.empty());
        EXPECT_FALSE(texts->Arabic.empty());
    }
    std::vector<std::string> fallbackLines;
    for (const std::string& line : log.Texts(engine::LogLevel::Info)) {
        if (line.starts_with("Translation: ")) {
            fallbackLines.push_back(line);
        }
    }
    // All fallbacks must share a single line, so a table with several gaps still logs once. "Okay"
    // is expected in it for Hindi, while any Arabic entry fails the test.
    ASSERT_EQ(fallbackLines.size(), 1u);
    EXPECT_NE(fallbackLines[0].find("Okay (Hindi)"), std::string::npos) << fallbackLines[0];
    EXPECT_EQ(fallbackLines[0].find("(Arabic)"), std::string::npos) << fallbackLines[0];
}

// The pack's table with rows of the test's own, in a device store of the test's own.
class TranslationTest : public testkit::GameSceneTest, private ILanguageSelector {
protected:
    // The rows are replaced in the loaded table itself, so the static lookups, which take no table
    // argument, see them.
    TranslationTest() : GameSceneTest(RegisterMenusContent, {"resources"}, 1.0 / 30.0) {
        Translation* table = content_->Resource<Translation>("Translation");
        // The cells of a row run Arabic, English, Hindi. The second "Greeting" is there to lose
        // against the first, and the empty Hindi cell of "Thanks" is there to fall back to
        // English.
        table->LocalizedWords = {
            {"Greeting", {"مرحبا", "Hello", "नमस्ते"}},
            {"Greeting", {"ثانية", "Second", "दूसरा"}},
            {"Thanks", {"شكرا", "Thanks", ""}},
        };
    }
    // The language would otherwise carry over into whichever test runs next in the same process.
    ~TranslationTest() override { SetCurrentLanguage(Language::English); }

    // Deriving from ILanguageSelector is what gives the fixture access to SetCurrentLanguage; this
    // passes it on to the test bodies.
    static void Speak(Language language) { SetCurrentLanguage(language); }

    testkit::TemporaryPreferences preferences_{"translation"};
    engine::LogCapture log_;
};

TEST_F(TranslationTest, EveryLookupPicksItsLanguagesTextTheFirstEntryWinsAndAnEmptyCellShowsEnglish) {
    struct Case {
        Language language;
        std::string key;
        std::string get;
        std::string getRaw;
        std::string setLocalizedText;
        std::string setLocText;
    };
    // SetLocText is given just the English and Arabic texts, so in Hindi it shows "Hello" where
    // the other lookups give the Hindi greeting. The Arabic row leaves get empty because that
    // value is computed in the loop instead.
    for (const Case& c : {
             Case{Language::English, "Greeting", "Hello", "Hello", "Hello", "Hello"},
             Case{Language::Arabic, "Greeting", "", "مرحبا", "مرحبا", "مرحبا"},
             Case{Language::Hindi, "Greeting", "नमस्ते", "नमस्ते", "नमस्ते", "Hello"},
             Case{Language::Hindi, "Thanks", "Thanks", "Thanks", "Thanks", "Thanks"},
         }) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.language)) + " " + c.key);
        Speak(c.language);
        if (c.language == Language::Arabic) {
            // Get returns Arabic shaped for display, while GetRaw and both widget setters are
            // expected to give the stored letters. The inequality proves that shaping really
            // changes this word; without it, the next line would also pass if FixRtlLetters
            // returned its input.
            EXPECT_NE(Translation::Get(c.key), c.getRaw) << "shaped for display";
            EXPECT_EQ(Translation::Get(c.key), Brackwyn::Common::StringExtension::FixRtlLetters(c.getRaw));
        } else {
            EXPECT_EQ(Translation::Get(c.key), c.get);
        }
        EXPECT_EQ(Translation::GetRaw(c.key), c.getRaw);
        engine::Text text;
        TranslationExtensionMethods::SetLocalizedText(text, c.key, false);
        EXPECT_EQ(text.text, c.setLocalizedText);
        const LocalizedString texts = Translation::GetLocalized(c.key);
        LanguageHelpers::SetLocText(text, texts.English, texts.Arabic, false);
        EXPECT_EQ(text.text, c.setLocText);
    }
    // Neither a duplicate key nor an empty cell counts as an error.
    EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).empty());
}

TEST_F(TranslationTest, AMissingKeyStandsInForItsTextAndIsNamedInTheLog) {
    Speak(Language::Arabic);
    EXPECT_EQ(Translation::GetRaw("Nope"), "Nope");
    EXPECT_EQ(Translation::Get("Nope"), "Nope");
    const LocalizedString texts = Translation::GetLocalized("Nope");
    EXPECT_EQ(texts.Arabic, "Nope");
    EXPECT_EQ(texts.English, "Nope");
    EXPECT_EQ(texts.Hindi, "Nope");
    // Each of the three lookups above logs its own error, so repeats of the same missing key are
    // not merged.
    EXPECT_EQ(log_.Texts(engine::LogLevel::Error),
              std::vector<std::string>(3, "Dude you forgot to add \"Nope\" to the Languages array"));
}

// With the last argument false, Arabic leaves the centred text alone. With true, Arabic sets Right
// and also moves the vertical alignment from Middle to Top, and Hindi then sets Left.
TEST_F(TranslationTest, TheWidgetFormsMirrorTheAlignmentOnlyWhenAsked) {
    engine::Text text;
    text.horizontalAlignment = engine::HorizontalAlignment::Center;
    text.verticalAlignment = engine::VerticalAlignment::Middle;
    Speak(Language::Arabic);
    LanguageHelpers::SetLocText(text, "Hi", "أهلا", false);
    EXPECT_EQ(text.horizontalAlignment, engine::HorizontalAlignment::Center);
    TranslationExtensionMethods::SetLocalizedText(text, "Greeting", true);
    EXPECT_EQ(text.horizontalAlignment, engine::HorizontalAlignment::Right);
    EXPECT_EQ(text.verticalAlignment, engine::VerticalAlignment::Top);
    Speak(Language::Hindi);
    LanguageHelpers::SetLocText(text, "Hi", "أهلا", true);
    EXPECT_EQ(text.horizontalAlignment, engine::HorizontalAlignment::Left);
}

}  // namespace
