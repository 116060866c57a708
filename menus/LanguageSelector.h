#pragma once
// The language the game shows its texts in.

#include "common/Language.h"

class LanguageSelector {
public:
    static Language CurrentLanguage();
    static void SetCurrentLanguage(Language language);

    // Lets the common formats read CurrentLanguage. The app calls it once at start-up.
    static void ConnectLanguageSource();
};
