#include "engine/ui/Canvas.h"

#include "engine/content/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

float CanvasGroup::Alpha() const {
    return Clamp01(alpha_);
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Clamp01(alpha);
}

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("sortingOrder", &Canvas::sortingOrder);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha_);
}

}  // namespace engine
