#pragma once
// The languages the game shows its texts in, and how the common formats learn the current one.
//
// The current language belongs to the menus, which sit at the top of the library order, while the
// day formats down here have to read it. So the menus install a reader at start-up
// (LanguageSelector::ConnectLanguageSource), and until one is installed texts are English.

enum class Language { English = 0, Arabic = 1, Hindi = 2 };

namespace Brackwyn::Common {

class LanguageSource {
public:
    using Reader = Language (*)();

    // Null removes the reader.
    static void Install(Reader reader);
    // The installed reader's language, English without one.
    static Language Current();
};

}  // namespace Brackwyn::Common
