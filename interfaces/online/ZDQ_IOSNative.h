#pragma once
// The device's own language, asked of the native side once, when the game first needs a language and
// the player has never chosen one.

#include "interfaces/menus/Language.h"

class ZDQ_IOSNative {
public:
    // "ar" is Arabic and "hi" Hindi, in any letter case; every other code is English.
    static Language GetNativeLanguage();
};
