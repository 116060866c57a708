#include "engine/ui/Graphic.h"

#include "engine/math/Math.h"

namespace engine {

Graphic::~Graphic() = default;

float Image::FillAmount() const {
    return Clamp01(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

}  // namespace engine
