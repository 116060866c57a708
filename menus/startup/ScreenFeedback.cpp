/*
 * Fills, moves and shakes the start-up dialog. ShowPrompt sets the texts and the button and parks
 * the panel off screen; the panel comes into view only when _AnimatePrompt runs, and HidePrompt
 * sends it back up. LogInPrompt adds the form on top of a prompt and so has to follow ShowPrompt,
 * which hides the form. The slides and shakes name the moved rectangle as their target, which lets
 * ShowPrompt cancel those still pending on the panel.
 */
#include "menus/startup/ScreenFeedback.h"

#include <utility>

#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Screen.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/AnimationCurves.h"

namespace {

constexpr engine::Vec3 kShakeStrength{35.0f, 0.0f, 0.0f};  // sideways only
constexpr int kShakeVibrato = 50;
constexpr float kShakeRandomness = 90.0f;
constexpr float kFlashSeconds = 0.02f;

// Returns the tween so that the caller can add a delay or a completion. It runs from wherever the
// rectangle is to `y`.
engine::Tween SlideTo(engine::RectTransform& rect, float y) {
    engine::RectTransform* moved = &rect;
    return engine::Tweens::To<float>([moved] { return moved->anchoredPosition.y; },
                                     [moved](float value) { moved->anchoredPosition.y = value; }, y,
                                     ScreenFeedback::kSlideSeconds)
        .SetEase(AnimationCurves::ACCELERATE_EASE())
        .SetTarget(rect);
}

}  // namespace

float ScreenFeedback::OffScreenY() {
    // On a screen 1080 high this gives 2160.
    return 2.0f * engine::Screen::Size().y;
}

void ScreenFeedback::ShowPrompt(const std::string& title, const std::string& body,
                                const std::string& buttonText, std::function<void()> callback,
                                std::function<void()> additionalCall) {
    // Done first, so that a form left from an earlier prompt goes, while `additionalCall` at the
    // end can bring it back through LogInPrompt.
    ShowLogInForm(false);
    if (TitleText) {
        TitleText->text = title;
    }
    if (ArguementText) {
        ArguementText->text = body;
    }
    UpdateButton(std::move(callback));
    if (FeedbackObject) {
        // Comes before the new position is set, since a live tween would go on writing over it. A
        // shake of the panel is dropped too, as it has the same target.
        engine::Tweens::Kill(*FeedbackObject);
        FeedbackObject->anchoredPosition = {0.0f, OffScreenY()};
        FeedbackObject->Owner().SetActive(true);
    }
    if (Background) {
        engine::WidgetTweens::Fade(*Background, kBackdropAlpha, kSlideSeconds);
    }
    if (ButtonText) {
        ButtonText->text = buttonText;
    }
    // Last, because the call may start the entry routine, which needs the panel active and already
    // parked.
    if (additionalCall) {
        additionalCall();
    }
}

engine::Sequence ScreenFeedback::_AnimatePrompt() {
    co_await engine::NextFrame();
    // Tested after the wait, as the panel may have gone during that frame.
    if (!FeedbackObject) {
        co_return;
    }
    SlideTo(*FeedbackObject, 0.0f);
    // The delay equals the slide's 0.15 s, so the shake begins as the slide ends. Both write the
    // whole or part of the same position, and an overlap would make them fight over y. The entry
    // is over after 0.15 + 0.2 = 0.35 s.
    Shake(*FeedbackObject).SetDelay(kShakeDelay);
}

void ScreenFeedback::HidePrompt(std::function<void()> additionalCall) {
    if (FeedbackObject) {
        // The call hangs on the slide's completion, 0.2 + 0.15 = 0.35 s after the request, so it
        // depends on the panel being there.
        SlideTo(*FeedbackObject, OffScreenY()).SetDelay(kHideDelay).OnComplete([additionalCall] {
            if (additionalCall) {
                additionalCall();
            }
        });
    }
    ShowLogInForm(false);
}

void ScreenFeedback::LogInPrompt(std::function<void()> GuestLoginCallback) {
    ShowLogInForm(true);
    if (!GuestLoginButton) {
        return;
    }
    // Without this, each log-in prompt would add one more action to the same button.
    GuestLoginButton->onClick.RemoveAllListeners();
    GuestLoginButton->onClick.AddListener([this, GuestLoginCallback] {
        // The callback does not wait for the slide-out. If it leads to a new prompt, ShowPrompt
        // drops the slide and takes the panel over.
        HidePrompt(nullptr);
        if (GuestLoginCallback) {
            GuestLoginCallback();
        }
    });
}

void ScreenFeedback::EmptyName() {
    if (!InteractButton) {
        return;
    }
    // Locked until the button's shake completes, 0.15 + 0.2 = 0.35 s later, so further taps cannot
    // stack shakes on one another.
    InteractButton->SetIsInterActable(false);
    if (InputField) {
        if (auto* rect = InputField->Owner().GetComponent<engine::RectTransform>()) {
            Shake(*rect).SetDelay(kShakeDelay);
        }
    }
    if (auto* rect = InteractButton->Owner().GetComponent<engine::RectTransform>()) {
        ButtonHelper* button = InteractButton.Get();
        Shake(*rect).SetDelay(kShakeDelay).OnComplete([button] { button->SetIsInterActable(true); });
    } else {
        // With no rectangle to shake there is no completion to unlock the button, so it is
        // unlocked here.
        InteractButton->SetIsInterActable(true);
    }
    if (auto* image = InteractButton->Owner().GetComponent<engine::Image>()) {
        // Two yoyo loops make one trip to red and one back, 0.02 s each, which leaves the button
        // in its own colour.
        engine::WidgetTweens::Tint(*image, engine::colors::Red, kFlashSeconds)
            .SetDelay(kShakeDelay)
            .SetLoops(2, engine::LoopType::Yoyo);
    }
}

void ScreenFeedback::UpdateButton(std::function<void()> callback) {
    if (!InteractButton) {
        return;
    }
    InteractButton->onClick.RemoveAllListeners();
    // An empty callback still leaves a listener, which does nothing when pressed.
    InteractButton->onClick.AddListener([callback = std::move(callback)] {
        if (callback) {
            callback();
        }
    });
}

void ScreenFeedback::ShowLogInForm(bool shown) {
    if (ORText) {
        ORText->SetActive(shown);
    }
    if (NameFieldHolder) {
        NameFieldHolder->SetActive(shown);
    }
    if (GuestLoginButton) {
        GuestLoginButton->Owner().SetActive(shown);
    }
}

engine::Tween ScreenFeedback::Shake(engine::RectTransform& rect) {
    engine::RectTransform* shaken = &rect;
    // The tween works in three dimensions, so the position is widened with z 0 and z is dropped on
    // the way back.
    return engine::Tweens::Shake([shaken] { return engine::Vec3(shaken->anchoredPosition, 0.0f); },
                                 [shaken](engine::Vec3 value) {
                                     shaken->anchoredPosition = {value.x, value.y};
                                 },
                                 kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(rect);
}

void ScreenFeedback::Describe(engine::TypeBuilder<ScreenFeedback>& type) {
    type.Field("FeedbackObject", &ScreenFeedback::FeedbackObject, engine::Required)
        .Field("NameFieldHolder", &ScreenFeedback::NameFieldHolder)
        .Field("InputField", &ScreenFeedback::InputField, engine::Required)
        .Field("Background", &ScreenFeedback::Background)
        .Field("TitleText", &ScreenFeedback::TitleText)
        .Field("ArguementText", &ScreenFeedback::ArguementText)
        .Field("NameField", &ScreenFeedback::NameField)
        .Field("InteractButton", &ScreenFeedback::InteractButton, engine::Required)
        .Field("GuestLoginButton", &ScreenFeedback::GuestLoginButton)
        .Field("ORText", &ScreenFeedback::ORText)
        .Field("ButtonText", &ScreenFeedback::ButtonText);
}
