#include "menus/LanguageSelector.h"

namespace {

Language& Current() {
    static Language language = Language::English;
    return language;
}

}  // namespace

Language LanguageSelector::CurrentLanguage() {
    return Current();
}

void LanguageSelector::SetCurrentLanguage(Language language) {
    Current() = language;
}

void LanguageSelector::ConnectLanguageSource() {
    Brackwyn::Common::LanguageSource::Install(&LanguageSelector::CurrentLanguage);
}
