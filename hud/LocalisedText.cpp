/*
 * Picks the English or the Arabic wording by the language set now, once through InCurrentLanguage
 * or lastingly through LocalisedText, which rewrites its widget on each change.
 */
#include "hud/LocalisedText.h"

#include <utility>

#include "common/StringExtension.h"
#include "engine/content/TypeRegistry.h"

std::string InCurrentLanguage(std::string_view english, std::string_view arabic) {
    return ILanguageSelector::CurrentLanguage() == Language::Arabic
               ? Brackwyn::Common::StringExtension::FixRtlLetters(std::string(arabic))
               : std::string(english);
}

void LocalisedText::UpdateLanguage() {
    if (text) {
        text->text = texts[ILanguageSelector::CurrentLanguage() == Language::Arabic ? 1 : 0];
    }
}

void LocalisedText::SetTexts(std::string english, std::string arabic) {
    texts = {std::move(english), std::move(arabic)};
    // Written at once, as no language change may follow.
    UpdateLanguage();
}

void LocalisedText::EnableStep() {
    ILanguageSelector::OnLanguageChanged().Add(this, &LocalisedText::OnLanguageChanged);
    // Catches up with changes missed while disabled.
    UpdateLanguage();
}

void LocalisedText::DisableStep() {
    // Undoes EnableStep's subscription, so that a disabled text is no longer called.
    ILanguageSelector::OnLanguageChanged().Remove(this, &LocalisedText::OnLanguageChanged);
}

void LocalisedText::Describe(engine::TypeBuilder<LocalisedText>& type) {
    type.Field("text", &LocalisedText::text, engine::Required).Field("texts", &LocalisedText::texts);
}
