#include "hud/LocalisedText.h"

#include <utility>

#include "engine/content/TypeRegistry.h"

void LocalisedText::UpdateLanguage() {
    if (text) {
        text->text = texts[ILanguageSelector::CurrentLanguage() == Language::Arabic ? 1 : 0];
    }
}

void LocalisedText::SetTexts(std::string english, std::string arabic) {
    texts = {std::move(english), std::move(arabic)};
    UpdateLanguage();
}

void LocalisedText::EnableStep() {
    ILanguageSelector::OnLanguageChanged().Add(this, &LocalisedText::OnLanguageChanged);
    UpdateLanguage();
}

void LocalisedText::DisableStep() {
    ILanguageSelector::OnLanguageChanged().Remove(this, &LocalisedText::OnLanguageChanged);
}

void LocalisedText::Describe(engine::TypeBuilder<LocalisedText>& type) {
    type.Field("text", &LocalisedText::text, engine::Required).Field("texts", &LocalisedText::texts);
}
