#pragma once
// What lower code reaches of the menus' language selector (menus/LanguageSelector.h): the language the
// game shows its texts in, and the event the selector raises when the player picks another. Texts
// are English until the selector sets a language.

#include "engine/core/Event.h"

enum class Language { English = 0, Arabic = 1, Hindi = 2 };

class ILanguageSelector {
public:
    static Language CurrentLanguage() { return current_; }
    // Raised with the new language whenever it changes.
    static engine::Event<Language>& OnLanguageChanged() { return changed_; }
    // Sets the language, raising the change event when it differs from the current one; the menus'
    // selector and the in-run pause menu's switch set it.
    static void ChangeLanguage(Language language) {
        if (language == current_) {
            return;
        }
        current_ = language;
        changed_.Raise(language);
    }

protected:
    ILanguageSelector() = default;

private:
    static inline Language current_ = Language::English;
    static inline engine::Event<Language> changed_;
};
