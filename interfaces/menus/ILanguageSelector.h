#pragma once
// What lower code reaches of the menus' language selector (menus/LanguageSelector.h): the language the
// game shows its texts in, which the game statics keep, and the change event that every selector and
// the profile listen to. Whoever changes the language raises the event afterwards.

#include "engine/core/Event.h"
#include "interfaces/menus/Language.h"
#include "interfaces/profile/IGameStatics.h"

class ILanguageSelector {
public:
    static Language CurrentLanguage() { return IGameStatics::CurrentLanguage(); }
    static void SetCurrentLanguage(Language language) { IGameStatics::SetCurrentLanguage(language); }
    // Hindi reads left to right too.
    static bool IsLTR() { return CurrentLanguage() != Language::Arabic; }
    // Raised with the current language after it has changed.
    static engine::Event<Language>& OnLanguageChanged() { return changed_; }
    // Sets the language, raising the change event when it differs from the current one; the menus'
    // selector and the in-run pause menu's switch set it.
    static void ChangeLanguage(Language language) {
        if (language == CurrentLanguage()) {
            return;
        }
        SetCurrentLanguage(language);
        changed_.Raise(language);
    }

protected:
    ILanguageSelector() = default;

private:
    static inline engine::Event<Language> changed_;
};
