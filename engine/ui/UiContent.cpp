#include "engine/ui/UiContent.h"

#include "engine/anim/AnimContent.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterUiContent(TypeRegistry& registry) {
    if (!registry.AddLibrary(RegisterUiContent)) {
        return;
    }
    RegisterAnimContent(registry);
    registry.Add<RectTransform>();
    registry.Add<Canvas>();
    registry.Add<CanvasGroup>();

    registry.Add<ImageType>();
    registry.Add<FillMethod>();
    registry.Add<Graphic>();
    registry.Add<Image>();
    registry.Add<VertexGradient>();
    registry.Add<Text>();
}

}  // namespace engine
