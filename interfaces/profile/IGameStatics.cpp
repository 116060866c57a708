/*
 * Keeps the user's control scheme and language in the device preferences and binds the statics'
 * content fields. Controls are read from the preferences on each call, while the language is held
 * in a process-wide cache that its setter updates together with the stored value.
 */
#include "interfaces/profile/IGameStatics.h"

#include "engine/content/TypeRegistry.h"
#include "interfaces/online/ZDQ_IOSNative.h"
#include "platform/prefs/Preferences.h"

namespace {

// Renaming either key would orphan the choices already saved on devices.
constexpr const char* kControlsKey = "Controls";
constexpr const char* kLanguageKey = "Language";

}  // namespace

Controls IGameStatics::CurrentControls() {
    platform::Preferences& preferences = platform::Preferences::Device();
    if (!preferences.HasKey(kControlsKey)) {
        SetCurrentControls(Controls::Dpad);
    }
    return static_cast<Controls>(preferences.GetInt(kControlsKey, static_cast<int>(Controls::Dpad)));
}

Language IGameStatics::CurrentLanguage() {
    // A negative cache means not yet read; ForgetCurrentLanguage puts it back to -1.
    if (currentLanguage_ < 0) {
        platform::Preferences& preferences = platform::Preferences::Device();
        if (preferences.HasKey(kLanguageKey)) {
            currentLanguage_ = preferences.GetInt(kLanguageKey, 0);
        } else {
            // The setter fills the cache as well as the preference, so the return below has a
            // value.
            SetCurrentLanguage(ZDQ_IOSNative::GetNativeLanguage());
        }
    }
    return static_cast<Language>(currentLanguage_);
}

void IGameStatics::SetCurrentLanguage(Language language) {
    currentLanguage_ = static_cast<int>(language);
    platform::Preferences::Device().SetInt(kLanguageKey, currentLanguage_);
}

std::string_view IGameStatics::CurrentVersion() {
    return BRACKWYN_VERSION;
}

void IGameStatics::SetCurrentControls(Controls controls) {
    platform::Preferences::Device().SetInt(kControlsKey, static_cast<int>(controls));
}

void IGameStatics::Describe(engine::TypeBuilder<IGameStatics>& type) {
    type.Field("AudioRollOfMode", &IGameStatics::AudioRollOfMode)
        .Field("StageScriptables", &IGameStatics::StageScriptables)
        .Field("AudioRollOfMinDistance", &IGameStatics::AudioRollOfMinDistance)
        .Field("AudioRollOfMaxDistance", &IGameStatics::AudioRollOfMaxDistance)
        .Field("Recording", &IGameStatics::Recording)
        .Field("AllowEventLogging", &IGameStatics::AllowEventLogging);
}
