#pragma once
// The splash scene's one modal dialog: a title, a body and one action button, which the log-in form
// extends with a name field, an "or" and a guest button. The start-up fills it for every prompt it
// shows. It moves only by its entry routine, which the caller runs on a component of its own, and by
// HidePrompt; off screen is twice the screen's height above its place.

#include <functional>

#include "engine/anim/Tween.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "hud/ButtonHelper.h"

class ScreenFeedback {
public:
    static void Describe(engine::TypeBuilder<ScreenFeedback>& type);

    static constexpr float kSlideSeconds = 0.15f;
    static constexpr float kHideDelay = 0.2f;
    static constexpr float kBackdropAlpha = 0.75f;
    static constexpr float kShakeDelay = 0.15f;
    static constexpr float kShakeSeconds = 0.2f;

    engine::Ref<engine::RectTransform> FeedbackObject;  // the panel that slides
    engine::Ref<engine::SceneObject> NameFieldHolder;
    engine::Ref<engine::InputField> InputField;  // the name the start-up reads
    engine::Ref<engine::Image> Background;       // the dimming backdrop
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> ArguementText;
    engine::Ref<engine::Text> NameField;
    engine::Ref<ButtonHelper> InteractButton;
    engine::Ref<ButtonHelper> GuestLoginButton;
    engine::Ref<engine::SceneObject> ORText;
    engine::Ref<engine::Text> ButtonText;

    // Fills the dialog and puts it off screen; `callback` becomes the button's only action, and
    // `additionalCall` runs last. A slide-out still pending from an earlier HidePrompt is dropped, so
    // the new prompt is not carried away by it.
    void ShowPrompt(const std::string& title, const std::string& body, const std::string& buttonText,
                    std::function<void()> callback, std::function<void()> additionalCall);
    // The slide-in, a frame after it starts, with a sideways shake as it lands.
    engine::Sequence _AnimatePrompt();
    // Slides out after 0.2 s and runs `additionalCall` once out; the log-in form goes at once.
    void HidePrompt(std::function<void()> additionalCall);
    // Shows the name field, the "or" and the guest button, whose only action hides the dialog and
    // runs `GuestLoginCallback`.
    void LogInPrompt(std::function<void()> GuestLoginCallback);
    // The refused name: the field and the button shake, the button flashes red and back, and cannot
    // be pressed until its shake has ended.
    void EmptyName();

    bool IsOnScreen() const { return FeedbackObject && FeedbackObject->anchoredPosition.y == 0.0f; }

private:
    void UpdateButton(std::function<void()> callback);
    void ShowLogInForm(bool shown);
    static float OffScreenY();
    static engine::Tween Shake(engine::RectTransform& rect);
};
