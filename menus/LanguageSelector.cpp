/*
 * Passes a menu's language choice to the inherited ChangeLanguage.
 */
#include "menus/LanguageSelector.h"

void LanguageSelector::SetCurrentLanguage(Language language) {
    ChangeLanguage(language);
}
