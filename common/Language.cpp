/*
 * Holds one process-wide function pointer and calls it anew for each language query.
 */
#include "common/Language.h"

namespace Brackwyn::Common {
namespace {

LanguageSource::Reader& InstalledReader() {
    static LanguageSource::Reader reader = nullptr;
    return reader;
}

}  // namespace

void LanguageSource::Install(Reader reader) {
    InstalledReader() = reader;
}

Language LanguageSource::Current() {
    // Null before the first Install and after Install(nullptr).
    const Reader reader = InstalledReader();
    return reader != nullptr ? reader() : Language::English;
}

}  // namespace Brackwyn::Common
