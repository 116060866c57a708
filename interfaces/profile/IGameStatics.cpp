#include "interfaces/profile/IGameStatics.h"

#include "engine/content/TypeRegistry.h"
#include "platform/prefs/Preferences.h"

namespace {

constexpr const char* kControlsKey = "Controls";

}  // namespace

Controls IGameStatics::CurrentControls() {
    platform::Preferences& preferences = platform::Preferences::Device();
    if (!preferences.HasKey(kControlsKey)) {
        SetCurrentControls(Controls::Dpad);
    }
    return static_cast<Controls>(preferences.GetInt(kControlsKey, static_cast<int>(Controls::Dpad)));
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
