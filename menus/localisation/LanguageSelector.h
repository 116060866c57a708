#pragma once
// Makes one widget follow the current language: an image shows one picture a language, a text one
// text a language (mirroring its alignment for Arabic when asked), and a list of children shows only
// the current language's. What it drives is decided on its first frame, when it also starts
// listening to the change event; screens that write its texts at run time call UpdateLanguage.

#include <string>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "interfaces/menus/ILanguageSelector.h"

namespace engine {
class Text;
}

class LanguageSelector : public engine::Component, public ILanguageSelector {
public:
    enum class Type { None = 0, Image = 1, Text = 2, SetActive = 3 };

    static void Describe(engine::TypeBuilder<LanguageSelector>& type);

    static constexpr const char* LanguageAbbriv[] = {"En", "Ar", "Hi"};

    // Tells every live selector, and the profile, that the language has changed.
    static void updateLanguage() { OnLanguageChanged().Raise(CurrentLanguage()); }

    std::string ID;
    Type type = Type::None;
    std::vector<std::string> texts;                         // by language: English, Arabic, Hindi
    std::vector<std::string> sprites;                       // pictures by language
    std::vector<engine::Ref<engine::SceneObject>> objects;  // children by language
    bool changeAlignment = false;
    bool invertAlignment = false;  // right for the left-to-right languages, left for Arabic

    void StartStep() override;
    void DestroyStep() override;

    void UpdateLanguage();
    // Turns the Arabic text into its shaped right-to-left display form. The logical text is kept, so
    // that showing the same box again shapes it from there, not from the shaped form.
    void FixArabicText();
    void SetEnglish() { SetText(0); }
    void SetArabic() { SetText(1); }
    void SetHindi() { SetText(2); }
    void SetID();

    // The horizontal alignment a text gets for `language`; alignments that are not mirrored (a text
    // mesh's justified, flush and geometry columns, its baseline and capline rows) stay.
    static void MirrorAlignment(engine::Text& text, Language language, bool invert);

private:
    void Follow(Language language);
    void SetText(std::size_t index);
    engine::Text* TextWidget() const;

    bool listening_ = false;
    std::string logicalArabic_;  // what FixArabicText shaped last
    std::string shapedArabic_;   // and what it made of it
};

constexpr auto NamesOf(LanguageSelector::Type) {
    using Type = LanguageSelector::Type;
    return engine::EnumNames<Type>(
        {{Type::None, "None"}, {Type::Image, "Image"}, {Type::Text, "Text"}, {Type::SetActive, "SetActive"}});
}
