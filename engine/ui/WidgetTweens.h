#pragma once
// The tweens the game runs on widgets, on top of the generic tween (engine/anim/Tween.h): fill, fade,
// tint, size and anchored move. The widget is each tween's target, so Tweens::Kill(widget) and
// Tweens::IsTweening(widget) find them, and a destroyed widget ends its tweens.

#include "engine/anim/Tween.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class WidgetTweens {
public:
    static Tween Fill(Image& image, float fillAmount, float duration);
    // The alpha alone: the colour's other channels stay free for others to change meanwhile.
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween Tint(Graphic& graphic, const Color& color, float duration);
    static Tween Size(RectTransform& rect, const Vec2& sizeDelta, float duration);
    static Tween AnchorMove(RectTransform& rect, const Vec2& anchoredPosition, float duration);
};

}  // namespace engine
