#pragma once
// The translation table: the texts that code of every library asks for by key, in English, Arabic and Hindi,
// loaded from the resource "Translation" on first use and kept for the process. A lookup takes the first
// entry of the key, in list order; an empty cell falls back to the English one. A missing key never
// stops the caller: the key itself stands in, and the error log names it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/menus/Language.h"

namespace engine {
class Text;
}

// One key's texts, in this order.
struct LocalizedString {
    static void Describe(engine::TypeBuilder<LocalizedString>& type);

    LocalizedString() = default;
    LocalizedString(std::string arabic, std::string english, std::string hindi)
        : Arabic(std::move(arabic)), English(std::move(english)), Hindi(std::move(hindi)) {}

    std::string Arabic;
    std::string English;
    std::string Hindi;

    // The text of `language` as stored, the English one where that cell is empty.
    const std::string& In(Language language) const;
};

struct LocalizedWordEntry {
    static void Describe(engine::TypeBuilder<LocalizedWordEntry>& type);

    std::string Key;
    LocalizedString Value;
};

class Translation : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<Translation>& type);

    static constexpr std::string_view kResourceName = "Translation";

    std::vector<LocalizedWordEntry> LocalizedWords;

    // The loaded table; an empty one, with the error in the log, when the pack has none.
    static const Translation& Instance();

    // The text of the current language ready for display: Arabic shaped right to left.
    static std::string Get(std::string_view key);
    // The text of the current language as stored, in logical order; what the game's callers use.
    static std::string GetRaw(std::string_view key);
    // All three texts of the key; the key in each of them when it is missing.
    static LocalizedString GetLocalized(std::string_view key);

    // The first entry of the key, or null.
    const LocalizedString* Find(std::string_view key) const;

private:
    // Names, in one line of the log, the cells that are empty and so show English.
    void ReportFallbacks();
};

class TranslationExtensionMethods {
public:
    // Arabic shows `ar`, Hindi `hi`, every other language `eng`; with `changeAlignment` the text is
    // right aligned for Arabic and left aligned otherwise.
    static void SetLocalizedText(engine::Text& text, const std::string& eng, const std::string& ar,
                                 const std::string& hi, bool changeAlignment);
    // The key's text of the current language, English where that cell is empty.
    static void SetLocalizedText(engine::Text& text, std::string_view key, bool changeAlignment);
};

class LanguageHelpers {
public:
    // The two-language form: Arabic shows `ar`, every other language (Hindi too) `eng`.
    static void SetLocText(engine::Text& text, const std::string& eng, const std::string& ar,
                           bool changeAlignment);
};
