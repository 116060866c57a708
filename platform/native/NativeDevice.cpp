/*
 * Answers the system language from the value set by the caller, else from the environment, which
 * is read anew on each call.
 */
#include "platform/native/NativeDevice.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// "ar_EG.UTF-8@latin" names the language "ar".
std::string LanguageOf(std::string_view locale) {
    // Without any of these marks the end is npos and the whole locale is taken, so "C" gives "c".
    const std::size_t end = locale.find_first_of("_.@");
    std::string code(locale.substr(0, end));
    for (char& c : code) {
        // std::tolower is undefined for negative values, which a plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

}  // namespace

NativeDevice& NativeDevice::Device() {
    static NativeDevice device;
    return device;
}

std::string NativeDevice::GetLanguage() const {
    if (language_) {
        return *language_;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0') {
            continue;
        }
        const std::string code = LanguageOf(value);
        // The first variable with a value decides: LC_ALL=C gives "en" even when LANG is ar_EG.
        return code.empty() || code == "c" || code == "posix" ? "en" : code;
    }
    return "en";
}

void NativeDevice::Reset() {
    language_.reset();
    openedUrls_.clear();
    screenNeverSleeps_ = false;
}

}  // namespace platform
