/*
 * Keeps an image's fill amount between 0 and 1 and lists the fields of graphics, images, texts and
 * text gradients for the type registry.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

// The destructor is pure virtual to keep Graphic abstract, yet it needs a body because every
// derived destructor calls it.
Graphic::~Graphic() = default;

float Image::FillAmount() const {
    // Describe binds fillAmount_ directly, past the setter's clamp, so the range is enforced on
    // reading too.
    return Clamp01(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    // stateTint is not listed, as it follows the control's state and is not content.
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Describe(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_);
}

void VertexGradient::Describe(TypeBuilder<VertexGradient>& type) {
    type.Field("topLeft", &VertexGradient::topLeft)
        .Field("topRight", &VertexGradient::topRight)
        .Field("bottomLeft", &VertexGradient::bottomLeft)
        .Field("bottomRight", &VertexGradient::bottomRight);
}

void Text::Describe(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize, NonZero)
        .Field("colorGradient", &Text::colorGradient)
        .Field("horizontalAlignment", &Text::horizontalAlignment)
        .Field("verticalAlignment", &Text::verticalAlignment);
}

}  // namespace engine
