#include "engine/ui/UiContent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterUiContent(TypeRegistry& registry) {
    registry.RegisterComponent<RectTransform>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
    registry.RegisterComponent<Canvas>().Field("sortingOrder", &Canvas::sortingOrder);
    registry.RegisterComponent<CanvasGroup>().Field("alpha", &CanvasGroup::alpha_);

    registry.RegisterEnum<ImageType>({{"Simple", ImageType::Simple},
                                      {"Sliced", ImageType::Sliced},
                                      {"Tiled", ImageType::Tiled},
                                      {"Filled", ImageType::Filled}});
    registry.RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                       {"Vertical", FillMethod::Vertical},
                                       {"Radial90", FillMethod::Radial90},
                                       {"Radial180", FillMethod::Radial180},
                                       {"Radial360", FillMethod::Radial360}});
    registry.RegisterComponent<Graphic>().Field("color", &Graphic::color);
    registry.RegisterComponent<Image>()
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_);
    registry.RegisterRecord<VertexGradient>()
        .Field("topLeft", &VertexGradient::topLeft)
        .Field("topRight", &VertexGradient::topRight)
        .Field("bottomLeft", &VertexGradient::bottomLeft)
        .Field("bottomRight", &VertexGradient::bottomRight);
    registry.RegisterComponent<Text>()
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize, NonZero)
        .Field("colorGradient", &Text::colorGradient);
}

}  // namespace engine
