/*
 * Keeps a root screen-space canvas as large as the screen and puts each enabled canvas on the
 * event system's list, which pointer routing searches.
 */
#include "engine/ui/Canvas.h"

#include "engine/content/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

float CanvasGroup::Alpha() const {
    // Clamped on reading as well, because Describe binds alpha_ itself and a described value does
    // not pass through SetAlpha.
    return Clamp01(alpha_);
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Clamp01(alpha);
}

void Canvas::FitToScreen() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!IsScreenSpace() || rect == nullptr || rect->ParentRect() != nullptr) {
        return;
    }
    // With both anchors at one point the parent adds nothing to the size, so sizeDelta alone is
    // the canvas's size.
    rect->anchorMin = rect->anchorMax = rect->pivot = Vec2{0.5f};
    rect->anchoredPosition = Vec2{0.0f};
    rect->sizeDelta = Screen::Size();
}

void Canvas::EnableStep() {
    FitToScreen();
    EventSystem::Get().Enlist(*this);
}

void Canvas::DisableStep() {
    EventSystem::Get().Dismiss(*this);
}

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("sortingOrder", &Canvas::sortingOrder).Field("renderMode", &Canvas::renderMode);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine
