#pragma once
// A text widget's words in each language (English, then Arabic), of which it shows the current
// language's, and again whenever the language changes. Whoever writes the texts shapes the Arabic one.

#include <array>
#include <string>
#include <string_view>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "interfaces/menus/ILanguageSelector.h"

// The current language's of two texts: the Arabic one, shaped for display, for Arabic, else the English.
std::string InCurrentLanguage(std::string_view english, std::string_view arabic);

class LocalisedText : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LocalisedText>& type);

    engine::Ref<engine::Text> text;  // the widget that shows it
    std::array<std::string, 2> texts;

    // Shows the current language's text: the Arabic one for Arabic, else the English one.
    void UpdateLanguage();
    void SetTexts(std::string english, std::string arabic);

    void EnableStep() override;
    void DisableStep() override;

private:
    void OnLanguageChanged(Language /*language*/) { UpdateLanguage(); }
};
