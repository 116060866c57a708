/*
 * Opens and closes a pop-up by moving and resizing its box while the backdrop fades. ShowScreen
 * starts from the box's resting size and place, and HideScreen's completion puts both back, so
 * each opening relies on the previous close having finished. A tap on the backdrop only raises
 * OnHide; closing is left to whoever listens.
 */
#include "menus/shell/UI_SubScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/WidgetTweens.h"
#include "hud/AnimationCurves.h"
#include "hud/ButtonHelper.h"

void UI_SubScreen::WakeStep() {
    if (Background) {
        Background->color.a = 0.0f;
    }
}

void UI_SubScreen::ShowScreen() {
    if (Holder) {
        // The box is off while it is being placed, so it is not seen at full size before its slide
        // begins.
        Holder->Owner().SetActive(false);
    }
    if (ThisObject) {
        ThisObject->SetActive(true);
    }
    if (Background) {
        engine::WidgetTweens::Fade(*Background, kBackdropAlpha, kOpenSeconds);
    }
    if (Holder) {
        // The full size is kept as the tween's goal. A box 800 wide and 600 high resting at y 0
        // starts 400 wide at y -600, then reaches 800 and 0 in 0.15 s.
        const engine::Vec2 size = Holder->sizeDelta;
        Holder->sizeDelta = {size.x * 0.5f, size.y};
        Holder->anchoredPosition.y -= Holder->GetRect().height;
        Holder->Owner().SetActive(true);
        engine::RectTransform& holder = *Holder;
        engine::Tweens::To<float>([&holder] { return holder.anchoredPosition.y; },
                                  [&holder](float y) { holder.anchoredPosition.y = y; }, 0.0f, kOpenSeconds)
            .SetTarget(holder)
            .SetEase(AnimationCurves::ACCELERATE_EASE());
        engine::WidgetTweens::Size(holder, size, kOpenSeconds).SetEase(AnimationCurves::ACCELERATE_EASE());
    }
    if (ButtonHelper* backdrop = Background ? Background->Owner().GetComponent<ButtonHelper>() : nullptr) {
        // Cleared on every opening, or the listeners would pile up and one tap would raise OnHide
        // several times.
        backdrop->onClick.RemoveAllListeners();
        backdrop->onClick.AddListener([this] { OnHide.Raise(); });
    }
}

void UI_SubScreen::HideScreen() {
    if (Background) {
        engine::WidgetTweens::Fade(*Background, 0.0f, kBackdropFadeOutSeconds)
            .SetEase(AnimationCurves::ACCELERATE_EASE());
    }
    // With no box there is no tween to wait for, so the root goes off at once.
    if (!Holder) {
        if (ThisObject) {
            ThisObject->SetActive(false);
        }
        return;
    }
    engine::RectTransform& holder = *Holder;
    // Read before the shrink starts, because the completion restores it. Otherwise the next
    // ShowScreen would take the halved width as full: 800, then 400, then 200.
    const engine::Vec2 size = holder.sizeDelta;
    const float down = holder.anchoredPosition.y - holder.GetRect().height;
    engine::Tweens::To<float>([&holder] { return holder.anchoredPosition.y; },
                              [&holder](float y) { holder.anchoredPosition.y = y; }, down, kCloseSeconds)
        .SetTarget(holder)
        .SetEase(AnimationCurves::ACCELERATE_EASE());
    engine::WidgetTweens::Size(holder, {size.x * 0.5f, size.y}, kCloseSeconds)
        .SetEase(AnimationCurves::ACCELERATE_EASE())
        .OnComplete([this, size] {
            if (ThisObject) {
                ThisObject->SetActive(false);
            }
            // The box is reset after it has been switched off, so its jump back to the resting
            // place is not seen.
            if (Holder) {
                Holder->Owner().SetActive(false);
                Holder->anchoredPosition = {0.0f, 0.0f};
                Holder->sizeDelta = size;
            }
        });
}

void UI_SubScreen::Describe(engine::TypeBuilder<UI_SubScreen>& type) {
    type.Field("Background", &UI_SubScreen::Background)
        .Field("Holder", &UI_SubScreen::Holder)
        .Field("ThisObject", &UI_SubScreen::ThisObject);
}
