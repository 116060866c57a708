#include "autoplay/StartUpScreens.h"

#include "autoplay/Taps.h"
#include "engine/anim/Tween.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "menus/startup/SplashScreen.h"

void StartUpScreens::Answer(Taps& taps) const {
    // The start-up's prompts show only in the first scene of the build list; elsewhere there is no
    // start-up to look for (and looking would search every loaded component each frame).
    const engine::SceneLoader& scenes = engine::SceneLoader::Get();
    if (scenes.SceneCount() == 0 || engine::Engine::Get().ActiveScene().Name() != scenes.SceneName(0)) {
        return;
    }
    auto* splash = dynamic_cast<SplashScreen*>(ISplashScreen::Instance());
    if (splash == nullptr) {
        return;
    }
    const ScreenFeedback& dialog = splash->Feedback;
    // Only the name prompt shows the guest button.
    if (!dialog.IsOnScreen() || engine::Tweens::IsTweening(*dialog.FeedbackObject) ||
        !Taps::Pressable(dialog.GuestLoginButton.Get()) || !dialog.InputField) {
        return;
    }
    const engine::InputField& field = *dialog.InputField;
    const std::string& typed = field.GetText();
    if (!field.IsFocused()) {
        if (typed != name_) {
            taps.Tap(field.Owner());
        } else {
            taps.Tap(dialog.GuestLoginButton->Owner());
        }
    } else if (typed.empty()) {
        taps.Type(name_);
    } else if (typed != name_) {
        taps.PressKey(engine::Key::Backspace);
    } else {
        taps.PressKey(engine::Key::Return);
    }
}
