#pragma once
// The device's native calls, as a stand-in of the phone's own: the language the system speaks, the
// addresses the game hands the system to open, and whether the screen may sleep. Tests set the
// language and read the rest.
// Main thread only.

#include <optional>
#include <string>
#include <vector>

namespace platform {

class NativeDevice {
public:
    static NativeDevice& Device();

    // The system's language code, lower case and without its region ("ar" for ar_EG.UTF-8), as the
    // phone's locale names it: the one set here, else the first of LC_ALL, LC_MESSAGES and LANG that
    // is set; "en" when none is, or the locale is "C" or "POSIX".
    std::string GetLanguage() const;
    void SetLanguage(std::optional<std::string> code) { language_ = std::move(code); }

    // Hands the address to the system, which would open the store or the browser there.
    void OpenUrl(std::string url) { openedUrls_.push_back(std::move(url)); }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    // Asks the system never to dim or lock the screen while the game runs.
    void SetScreenNeverSleeps() { screenNeverSleeps_ = true; }
    bool ScreenNeverSleeps() const { return screenNeverSleeps_; }

    void Reset();

private:
    std::optional<std::string> language_;
    std::vector<std::string> openedUrls_;
    bool screenNeverSleeps_ = false;
};

}  // namespace platform
