#pragma once
// The language the game shows its texts in, picked in the menus.

#include "interfaces/menus/ILanguageSelector.h"

class LanguageSelector : public ILanguageSelector {
public:
    // Raises the change event when the language differs from the current one.
    static void SetCurrentLanguage(Language language);
};
