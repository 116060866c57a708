/*
 * Turns a key into text by scanning the loaded table and picking the cell of the language that
 * ILanguageSelector reports at that moment. Nothing here remembers the language or the texts
 * already shown, so after a language change callers have to look up or set their texts again. Get
 * alone shapes Arabic for display; the setters pass the stored text to Show as it is.
 */
#include "common/Translation.h"

#include "common/StringExtension.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "interfaces/menus/ILanguageSelector.h"

namespace {

void LogMissing(std::string_view key) {
    engine::Log::Error("Dude you forgot to add \"" + std::string(key) + "\" to the Languages array");
}

// Without `changeAlignment` both alignments stay as they were; with it the vertical one becomes
// Top in every language.
void Show(engine::Text& text, const std::string& value, Language language, bool changeAlignment) {
    text.text = value;
    if (changeAlignment) {
        const bool arabic = language == Language::Arabic;
        text.horizontalAlignment =
            arabic ? engine::HorizontalAlignment::Right : engine::HorizontalAlignment::Left;
        text.verticalAlignment = engine::VerticalAlignment::Top;
    }
}

}  // namespace

// The result refers into this object, so it must not outlive it. An empty English cell has no
// further fallback and comes back empty.
const std::string& LocalizedString::In(Language language) const {
    switch (language) {
        case Language::Arabic:
            return Arabic.empty() ? English : Arabic;
        case Language::Hindi:
            return Hindi.empty() ? English : Hindi;
        case Language::English:
            break;
    }
    return English;
}

const Translation& Translation::Instance() {
    if (engine::Content::Exists()) {
        if (const auto* loaded = engine::Content::Get().Resource<Translation>(kResourceName)) {
            return *loaded;
        }
    }
    // Built and logged once, on the first failed lookup, and never freed, so references to it stay
    // valid. The resource is still tried first on each call, so a table that loads later takes
    // over.
    static const Translation* const empty = [] {
        engine::Log::Error("The resource \"Translation\" is missing, so every text shows its key.");
        return new Translation();
    }();
    return *empty;
}

const LocalizedString* Translation::Find(std::string_view key) const {
    for (const LocalizedWordEntry& entry : LocalizedWords) {
        if (entry.Key == key) {
            // Points into LocalizedWords, so it holds only while that list is unchanged.
            return &entry.Value;
        }
    }
    return nullptr;
}

std::string Translation::Get(std::string_view key) {
    const Language language = ILanguageSelector::CurrentLanguage();
    const std::string text = GetRaw(key);
    // GetRaw hands back the key itself when there is no entry; the second Find keeps such a key
    // from being shaped as Arabic.
    return language == Language::Arabic && Instance().Find(key) != nullptr
               ? Brackwyn::Common::StringExtension::FixRtlLetters(text)
               : text;
}

std::string Translation::GetRaw(std::string_view key) {
    const LocalizedString* found = Instance().Find(key);
    if (found == nullptr) {
        LogMissing(key);
        return std::string(key);
    }
    return found->In(ILanguageSelector::CurrentLanguage());
}

LocalizedString Translation::GetLocalized(std::string_view key) {
    if (const LocalizedString* found = Instance().Find(key)) {
        return *found;
    }
    LogMissing(key);
    // The key fills all three cells, so In gives it for any language.
    return {std::string(key), std::string(key), std::string(key)};
}

void Translation::ReportFallbacks() {
    std::string cells;
    for (const LocalizedWordEntry& entry : LocalizedWords) {
        for (const auto& [language, text] :
             {std::pair{"Arabic", &entry.Value.Arabic}, std::pair{"Hindi", &entry.Value.Hindi}}) {
            if (text->empty()) {
                // An entry "Play" with neither text adds "Play (Arabic), Play (Hindi)".
                cells += (cells.empty() ? "" : ", ") + entry.Key + " (" + language + ")";
            }
        }
    }
    if (!cells.empty()) {
        engine::Log::Info("Translation: these cells show the English text: " + cells);
    }
}

void LocalizedString::Describe(engine::TypeBuilder<LocalizedString>& type) {
    type.Field("Arabic", &LocalizedString::Arabic)
        .Field("English", &LocalizedString::English)
        .Field("Hindi", &LocalizedString::Hindi);
}

void LocalizedWordEntry::Describe(engine::TypeBuilder<LocalizedWordEntry>& type) {
    type.Field("Key", &LocalizedWordEntry::Key).Field("Value", &LocalizedWordEntry::Value);
}

void Translation::Describe(engine::TypeBuilder<Translation>& type) {
    // In falls back to English silently; this hook is what gets the empty cells named in the log.
    type.Field("LocalizedWords", &Translation::LocalizedWords).AfterLoad(&Translation::ReportFallbacks);
}

void TranslationExtensionMethods::SetLocalizedText(engine::Text& text, const std::string& eng,
                                                   const std::string& ar, const std::string& hi,
                                                   bool changeAlignment) {
    const Language language = ILanguageSelector::CurrentLanguage();
    // The chosen argument is shown even when empty: the fallback to English belongs to
    // LocalizedString::In, which this overload does not use.
    const std::string& value = language == Language::Arabic ? ar : language == Language::Hindi ? hi : eng;
    Show(text, value, language, changeAlignment);
}

void TranslationExtensionMethods::SetLocalizedText(engine::Text& text, std::string_view key,
                                                   bool changeAlignment) {
    const Language language = ILanguageSelector::CurrentLanguage();
    // In returns a reference into the temporary from GetLocalized, which lives until this
    // statement ends. Show copies the text within it; keeping the reference in a variable first
    // would leave it dangling.
    Show(text, Translation::GetLocalized(key).In(language), language, changeAlignment);
}

void LanguageHelpers::SetLocText(engine::Text& text, const std::string& eng, const std::string& ar,
                                 bool changeAlignment) {
    const Language language = ILanguageSelector::CurrentLanguage();
    // Show still gets the real language, so Hindi shows `eng` and is aligned left.
    Show(text, language == Language::Arabic ? ar : eng, language, changeAlignment);
}
