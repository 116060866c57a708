/*
 * Tests the language choice itself, with its device default and its storage, and the component
 * that applies the language to a text, a picture, a set of children or an alignment. The selectors
 * are made on objects in a small engine with a fixed 0.02 s clock and take one frame to start.
 * They share one current language, so tests whose result depends on it pick it first, and a later
 * Pick reaches the selectors already alive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/StringExtension.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "menus/localisation/LanguageSelector.h"
#include "platform/native/NativeDevice.h"
#include "platform/prefs/Preferences.h"
#include "testkit/TemporaryPreferences.h"

namespace {

using engine::HorizontalAlignment;
using engine::VerticalAlignment;

// Selectors in a scene of their own, in a device store of the test's own.
class LanguageSelectorTest : public ::testing::Test, private IGameStatics {
protected:
    LanguageSelectorTest() { engine.SetActiveScene(engine.CreateScene("MainMenu")); }
    ~LanguageSelectorTest() override {
        ILanguageSelector::SetCurrentLanguage(Language::English);
        ILanguageSelector::OnLanguageChanged().Clear();
        platform::NativeDevice::Device().Reset();
    }

    // A selector on a new object, with the widgets asked for, started.
    LanguageSelector& Selector(bool image, bool text, std::vector<std::string> texts,
                               std::vector<std::string> sprites = {}, int objects = 0) {
        engine::SceneObject& object = engine::SceneObject::Create("Widget");
        if (image) {
            object.AddComponent<engine::Image>();
        }
        if (text) {
            object.AddComponent<engine::Text>();
        }
        // The widgets are added before the selector and its lists are filled before the frame
        // below, because the selector decides on that first frame what it drives. Anything given
        // later would come after the decision.
        auto& selector = object.AddComponent<LanguageSelector>();
        selector.texts = std::move(texts);
        selector.sprites = std::move(sprites);
        for (int i = 0; i < objects; ++i) {
            selector.objects.emplace_back(engine::SceneObject::Create("Child", &object));
        }
        engine.RunFrames(1);
        return selector;
    }

    static void Pick(Language language) {
        LanguageSelector::SetCurrentLanguage(language);
        LanguageSelector::updateLanguage();
    }
    // Drops the language remembered for the process, so the next read has to work it out again.
    static void AskTheDeviceAgain() { ForgetCurrentLanguage(); }

    // Declared before the engine and so destroyed after it: whatever the scene still does while it
    // ends meets the test's own store.
    testkit::TemporaryPreferences preferences_{"selector"};
    engine::Engine engine{std::make_unique<engine::FixedClock>(0.02)};
};

TEST_F(LanguageSelectorTest, TheFirstLanguageIsTheDevicesAndIsStoredAtOnce) {
    struct Case {
        std::string device;
        Language expected;
    };
    // The device's code is matched regardless of case, as "AR" shows, and a language the game does
    // not offer, such as "fr", becomes English.
    for (const Case& c :
         {Case{"AR", Language::Arabic}, Case{"fr", Language::English}, Case{"hi", Language::Hindi}}) {
        SCOPED_TRACE(c.device);
        // The stored key and the remembered language are both cleared before the device's language
        // is set, so that the read below counts as a first one.
        platform::Preferences::Device().DeleteKey("Language");
        AskTheDeviceAgain();
        platform::NativeDevice::Device().SetLanguage(c.device);
        EXPECT_EQ(LanguageSelector::CurrentLanguage(), c.expected);
        // The fallback of -1 tells a missing entry from a stored language; reading the language
        // must already have written it.
        EXPECT_EQ(platform::Preferences::Device().GetInt("Language", -1), static_cast<int>(c.expected));
    }
    LanguageSelector::SetCurrentLanguage(Language::English);
    // A language is already chosen, so the device's change to Arabic must have no effect.
    platform::NativeDevice::Device().SetLanguage("ar");
    EXPECT_EQ(LanguageSelector::CurrentLanguage(), Language::English) << "the device is asked once";
    EXPECT_TRUE(LanguageSelector::IsLTR());
}

TEST_F(LanguageSelectorTest, DecidesWhatItDrivesOnItsFirstFrame) {
    struct Case {
        const char* name;
        bool image;
        bool text;
        std::vector<std::string> sprites;
        int objects;
        LanguageSelector::Type expected;
    };
    // The order of preference: an image with pictures comes first, even with a text and children
    // present; then a text; then the children; and with none of these the selector drives nothing.
    // An image without pictures does not count, so the "children" case falls through to its two
    // objects.
    for (const Case& c : {
             Case{"image with pictures", true, true, {"En", "Ar"}, 2, LanguageSelector::Type::Image},
             Case{"image without pictures, on a text", true, true, {}, 0, LanguageSelector::Type::Text},
             Case{"text", false, true, {}, 2, LanguageSelector::Type::Text},
             Case{"children", true, false, {}, 2, LanguageSelector::Type::SetActive},
             Case{"nothing", false, false, {}, 0, LanguageSelector::Type::None},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Selector(c.image, c.text, {}, c.sprites, c.objects).type, c.expected);
    }
}

TEST_F(LanguageSelectorTest, ALanguageBeyondTheListsShowsTheirLastEntryButNoChild) {
    // Hindi lies past the end of all the two-entry lists below. Text and picture fall back to
    // their last entry, the Arabic one, while children are matched exactly, so neither is switched
    // on.
    Pick(Language::Hindi);
    LanguageSelector& text = Selector(false, true, {"Play", "العب"});
    LanguageSelector& image = Selector(true, false, {}, {"PlayEn", "PlayAr"});
    LanguageSelector& children = Selector(false, false, {}, {}, 2);
    EXPECT_EQ(text.Owner().GetComponent<engine::Text>()->text, "العب");
    EXPECT_EQ(image.Owner().GetComponent<engine::Image>()->sprite, "PlayAr");
    EXPECT_FALSE(children.objects[0]->ActiveSelf());
    EXPECT_FALSE(children.objects[1]->ActiveSelf());
    // Back within the lists, English switches on the first child only. The selectors were made
    // before this pick, so it also shows that a live one follows the change.
    Pick(Language::English);
    EXPECT_TRUE(children.objects[0]->ActiveSelf());
    EXPECT_FALSE(children.objects[1]->ActiveSelf());
}

TEST_F(LanguageSelectorTest, MirrorsTheAlignmentWithinItsRow) {
    struct Case {
        HorizontalAlignment from;
        VerticalAlignment row;
        bool invert;
        Language language;
        HorizontalAlignment expected;
    };
    // In the rows Top, Middle, Bottom and Midline the side comes from the language alone: right
    // for Arabic, left for the others, swapped by invert. The starting side does not matter, so a
    // centred text moves to a side too, and Arabic inverted goes left. Baseline and Capline rows,
    // and Justified or Geometry texts, are left as they are.
    for (const Case& c : {
             Case{HorizontalAlignment::Left, VerticalAlignment::Top, false, Language::Arabic,
                  HorizontalAlignment::Right},
             Case{HorizontalAlignment::Center, VerticalAlignment::Top, true, Language::Arabic,
                  HorizontalAlignment::Left},
             Case{HorizontalAlignment::Right, VerticalAlignment::Bottom, false, Language::Hindi,
                  HorizontalAlignment::Left},
             Case{HorizontalAlignment::Left, VerticalAlignment::Middle, true, Language::English,
                  HorizontalAlignment::Right},
             Case{HorizontalAlignment::Center, VerticalAlignment::Midline, false, Language::Arabic,
                  HorizontalAlignment::Right},
             Case{HorizontalAlignment::Left, VerticalAlignment::Baseline, false, Language::Arabic,
                  HorizontalAlignment::Left},
             Case{HorizontalAlignment::Center, VerticalAlignment::Capline, false, Language::Arabic,
                  HorizontalAlignment::Center},
             Case{HorizontalAlignment::Justified, VerticalAlignment::Top, false, Language::Arabic,
                  HorizontalAlignment::Justified},
             Case{HorizontalAlignment::Geometry, VerticalAlignment::Middle, true, Language::English,
                  HorizontalAlignment::Geometry},
         }) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + "/" +
                     std::to_string(static_cast<int>(c.row)) + (c.invert ? " inverted " : " ") +
                     std::to_string(static_cast<int>(c.language)));
        engine::Text text;
        text.horizontalAlignment = c.from;
        text.verticalAlignment = c.row;
        LanguageSelector::MirrorAlignment(text, c.language, c.invert);
        EXPECT_EQ(text.horizontalAlignment, c.expected);
        // Only the horizontal part may change; the row has to survive.
        EXPECT_EQ(text.verticalAlignment, c.row);
    }
    // Through the selector itself, and with no texts the text stays while the alignment follows.
    Pick(Language::Arabic);
    engine::SceneObject& object = engine::SceneObject::Create("Title");
    auto& widget = object.AddComponent<engine::Text>();
    widget.text = "kept";
    object.AddComponent<LanguageSelector>().changeAlignment = true;
    engine.RunFrames(1);
    EXPECT_EQ(widget.text, "kept");
    EXPECT_EQ(widget.horizontalAlignment, HorizontalAlignment::Right);
}

TEST_F(LanguageSelectorTest, OneRaiseUpdatesEveryLiveSelectorOnceInOrder) {
    Pick(Language::English);
    LanguageSelector& first = Selector(false, true, {"One", "واحد"});
    LanguageSelector& gone = Selector(false, true, {"Two", "اثنان"});
    LanguageSelector& last = Selector(false, true, {"Three", "ثلاثة"});
    // Taken from between the other two, with a frame for the destruction to take effect, so the
    // update has to pass over the gap and still reach the last selector.
    engine::Destroy(gone.Owner());
    engine.RunFrames(1);
    std::vector<std::string> seen;
    const auto record = [&](Language) {
        seen.push_back(first.Owner().GetComponent<engine::Text>()->text + "|" +
                       last.Owner().GetComponent<engine::Text>()->text);
    };
    // Added after the selectors, so it runs after them. It records both texts as they stand at
    // that moment: a selector updated later would leave its English text in the entry, and a
    // second raise would add a second entry.
    ILanguageSelector::OnLanguageChanged().Add(std::function<void(Language)>(record));
    Pick(Language::Arabic);
    EXPECT_EQ(seen, std::vector<std::string>{"واحد|ثلاثة"}) << "the later listener runs once, after both";
}

TEST_F(LanguageSelectorTest, ShapingTheArabicTextTwiceGivesTheSameDisplayForm) {
    LanguageSelector& selector = Selector(false, true, {"Close", "إغلاق"});
    selector.FixArabicText();
    // The shaped form replaces the Arabic entry in the list itself, so the next call finds display
    // text where the logical text was.
    const std::string shaped = selector.texts[1];
    EXPECT_EQ(shaped, Brackwyn::Common::StringExtension::FixRtlLetters("إغلاق"));
    selector.FixArabicText();
    EXPECT_EQ(selector.texts[1], shaped) << "shaped from the logical text, not again from the shaped one";
    // An entry that differs from the last shaped result is taken as new logical text and shaped
    // afresh, instead of the earlier word coming back.
    selector.texts[1] = "تم";
    selector.FixArabicText();
    EXPECT_EQ(selector.texts[1], Brackwyn::Common::StringExtension::FixRtlLetters("تم"))
        << "a new text is taken";
    selector.texts[0] = "Done";
    // Puts the current first entry on the widget, so a text changed after the start is shown
    // without another pick.
    selector.SetEnglish();
    EXPECT_EQ(selector.Owner().GetComponent<engine::Text>()->text, "Done");
}

}  // namespace
