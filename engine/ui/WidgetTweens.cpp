/*
 * Builds each tween from a pair of lambdas that read and write one property of the widget, plus
 * the end value and the duration. The start is read from the widget, not passed in. The lambdas
 * hold a plain pointer, so SetTarget matters: it ties the tween to the widget's life, and without
 * it a tween could write to a destroyed widget.
 */
#include "engine/ui/WidgetTweens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween WidgetTweens::Fill(Image& image, float fillAmount, float duration) {
    Image* filled = &image;
    return Tweens::To<float>([filled] { return filled->FillAmount(); },
                             [filled](float value) { filled->SetFillAmount(value); }, fillAmount, duration)
        .SetTarget(image);
}

Tween WidgetTweens::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* faded = &graphic;
    return Tweens::To<float>([faded] { return faded->color.a; },
                             [faded](float value) { faded->color.a = value; }, alpha, duration)
        .SetTarget(graphic);
}

// Goes through the group's accessors, where the graphic's fade writes the colour field directly.
Tween WidgetTweens::Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* faded = &group;
    return Tweens::To<float>([faded] { return faded->Alpha(); },
                             [faded](float value) { faded->SetAlpha(value); }, alpha, duration)
        .SetTarget(group);
}

// Writes all four channels, alpha included, so a Fade running on the same graphic would compete
// with it.
Tween WidgetTweens::Tint(Graphic& graphic, const Color& color, float duration) {
    Graphic* tinted = &graphic;
    return Tweens::To<Color>([tinted] { return tinted->color; },
                             [tinted](Color value) { tinted->color = value; }, color, duration)
        .SetTarget(graphic);
}

Tween WidgetTweens::Size(RectTransform& rect, const Vec2& sizeDelta, float duration) {
    RectTransform* sized = &rect;
    return Tweens::To<Vec2>([sized] { return sized->sizeDelta; },
                            [sized](Vec2 value) { sized->sizeDelta = value; }, sizeDelta, duration)
        .SetTarget(rect);
}

// Writes the field a VirtualJoystick sets on its knob, so the two would overwrite each other
// there.
Tween WidgetTweens::AnchorMove(RectTransform& rect, const Vec2& anchoredPosition, float duration) {
    RectTransform* moved = &rect;
    return Tweens::To<Vec2>([moved] { return moved->anchoredPosition; },
                            [moved](Vec2 value) { moved->anchoredPosition = value; }, anchoredPosition,
                            duration)
        .SetTarget(rect);
}

}  // namespace engine
