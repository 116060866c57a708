/*
 * Keeps one object's picture, text or set of children in step with the current language. At start
 * it settles which kind of content it drives, subscribes to the language event and applies the
 * current language once; each later change runs the same update. The lists are ordered by the
 * language's enum value, so an entry's place decides which language shows it. Separate helpers
 * prepare Arabic text for content and give the object an ID.
 */
#include "menus/localisation/LanguageSelector.h"

#include <algorithm>

#include "common/StringExtension.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "platform/crypto/Crypto.h"

namespace {

using Brackwyn::Common::StringExtension;

// The entry of the current language, or the last one when the list is shorter.
template <class T>
const T& EntryFor(const std::vector<T>& entries, Language language) {
    // The list must not be empty, or the upper bound would be -1, below the lower one; callers
    // test for that first. With a single entry, language 1 is clamped to index 0.
    const int index = std::clamp(static_cast<int>(language), 0, static_cast<int>(entries.size()) - 1);
    return entries[static_cast<std::size_t>(index)];
}

bool IsMirroredRow(engine::VerticalAlignment row) {
    return row == engine::VerticalAlignment::Top || row == engine::VerticalAlignment::Middle ||
           row == engine::VerticalAlignment::Bottom || row == engine::VerticalAlignment::Midline;
}

bool IsMirroredColumn(engine::HorizontalAlignment column) {
    return column == engine::HorizontalAlignment::Left || column == engine::HorizontalAlignment::Center ||
           column == engine::HorizontalAlignment::Right;
}

}  // namespace

void LanguageSelector::StartStep() {
    // The order sets the precedence: an image with sprites wins over a text, and an image without
    // sprites lets the text be considered. When no branch fits, the type given by content stays.
    if (Owner().GetComponent<engine::Image>() != nullptr && !sprites.empty()) {
        type = Type::Image;
    } else if (Owner().GetComponent<engine::Text>() != nullptr) {
        type = Type::Text;
    } else if (!objects.empty()) {
        type = Type::SetActive;
    }
    ILanguageSelector::OnLanguageChanged().Add(this, &LanguageSelector::Follow);
    listening_ = true;
    // The event reports later changes only, so the language already in force is applied here.
    UpdateLanguage();
}

void LanguageSelector::DestroyStep() {
    if (listening_) {
        ILanguageSelector::OnLanguageChanged().Remove(this, &LanguageSelector::Follow);
    }
}

void LanguageSelector::Follow(Language /*language*/) {
    UpdateLanguage();
}

void LanguageSelector::UpdateLanguage() {
    const Language language = CurrentLanguage();
    switch (type) {
        case Type::Image:
            if (auto* image = Owner().GetComponent<engine::Image>(); image != nullptr && !sprites.empty()) {
                image->sprite = EntryFor(sprites, language);
            }
            return;
        case Type::Text:
            if (engine::Text* text = TextWidget()) {
                if (!texts.empty()) {
                    // Only the widget gets the prepared letters; the stored entry keeps its own
                    // form for the next update.
                    text->text = StringExtension::FixLetters(EntryFor(texts, language));
                }
                if (changeAlignment) {
                    MirrorAlignment(*text, language, invertAlignment);
                }
            }
            return;
        case Type::SetActive:
            for (std::size_t i = 0; i < objects.size(); ++i) {
                if (objects[i]) {
                    // There is no clamping here: with two objects, language 1 turns the first off
                    // and the second on, while a language beyond the list turns them all off.
                    objects[i]->SetActive(static_cast<int>(i) == static_cast<int>(language));
                }
            }
            return;
        case Type::None:
            return;
    }
}

void LanguageSelector::MirrorAlignment(engine::Text& text, Language language, bool invert) {
    if (!IsMirroredRow(text.verticalAlignment) || !IsMirroredColumn(text.horizontalAlignment)) {
        return;
    }
    // Arabic goes right and other languages left, and `invert` swaps the two. Centred text is
    // moved to a side as well; an alignment outside the two lists above is left alone.
    const bool right = (language == Language::Arabic) != invert;
    text.horizontalAlignment = right ? engine::HorizontalAlignment::Right : engine::HorizontalAlignment::Left;
}

void LanguageSelector::FixArabicText() {
    if (texts.size() < 2) {
        return;
    }
    // An entry equal to the last shaped result is this method's own output, so the kept original
    // is shaped again instead of the shaped text. A differing entry is taken as newly written and
    // becomes the original.
    if (shapedArabic_.empty() || texts[1] != shapedArabic_) {
        logicalArabic_ = texts[1];
    }
    shapedArabic_ = StringExtension::FixRtlLetters(logicalArabic_);
    texts[1] = shapedArabic_;
}

void LanguageSelector::SetText(std::size_t index) {
    if (engine::Text* text = TextWidget(); text != nullptr && index < texts.size()) {
        // Shows the entry as stored, without letter preparation and whatever the language; the
        // next update of a text selector with entries replaces it.
        text->text = texts[index];
    }
}

void LanguageSelector::SetID() {
    // A version-4 GUID's text form.
    std::string hex = platform::Crypto::ToHex(platform::Crypto::RandomBytes(16));
    hex[12] = '4';
    // The digit is reduced by its character code: 'c' is 99, and 99 % 4 is 3, which gives 'b'. The
    // result is one of 8, 9, a and b, as the GUID's variant requires.
    hex[16] = "89ab"[static_cast<unsigned char>(hex[16]) % 4];
    // The 32 digits from 16 bytes are cut into groups of 8, 4, 4, 4 and 12, which puts the two
    // fixed digits at the head of the third and fourth groups.
    ID = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

engine::Text* LanguageSelector::TextWidget() const {
    return Owner().GetComponent<engine::Text>();
}

void LanguageSelector::Describe(engine::TypeBuilder<LanguageSelector>& type) {
    type.Field("ID", &LanguageSelector::ID)
        .Field("type", &LanguageSelector::type)
        .Field("texts", &LanguageSelector::texts)
        .Field("sprites", &LanguageSelector::sprites)
        .Field("objects", &LanguageSelector::objects)
        .Field("changeAlignment", &LanguageSelector::changeAlignment)
        .Field("invertAlignment", &LanguageSelector::invertAlignment)
        .Operation("fix ar", &LanguageSelector::FixArabicText);
}
