#include "engine/ui/Canvas.h"

#include "engine/math/Math.h"

namespace engine {

float CanvasGroup::Alpha() const {
    return Clamp01(alpha_);
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Clamp01(alpha);
}

}  // namespace engine
