/*
 * Maps the language code reported by the device to Arabic, Hindi or English, logging the code as
 * received before its case is folded.
 */
#include "interfaces/online/ZDQ_IOSNative.h"

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "platform/native/NativeDevice.h"

Language ZDQ_IOSNative::GetNativeLanguage() {
    std::string code = platform::NativeDevice::Device().GetLanguage();
    engine::Log::Info("[NativeLanguage] : " + code);
    // tolower is undefined for negative values, so each char passes through unsigned char.
    for (char& c : code) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "ar") {
        return Language::Arabic;
    }
    if (code == "hi") {
        return Language::Hindi;
    }
    return Language::English;
}
