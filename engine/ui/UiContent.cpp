/*
 * Adds the widget types to a type registry, so that content can name them. One call does it all:
 * it marks this library as added, brings in the animation types, then adds the widgets with the
 * enums and value types their fields use.
 */
#include "engine/ui/UiContent.h"

#include "engine/anim/AnimContent.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchControls.h"
#include "engine/ui/UiEvent.h"

namespace engine {

void RegisterUiContent(TypeRegistry& registry) {
    // The function itself serves as the library's key. When AddLibrary returns false nothing more
    // is added, so several callers may ask for this library.
    if (!registry.AddLibrary(RegisterUiContent)) {
        return;
    }
    RegisterAnimContent(registry);
    registry.Add<RectTransform>();
    registry.Add<RenderMode>();
    registry.Add<Canvas>();
    registry.Add<CanvasGroup>();

    registry.Add<ImageType>();
    registry.Add<FillMethod>();
    registry.Add<Graphic>();
    registry.Add<Image>();
    registry.Add<VertexGradient>();
    registry.Add<HorizontalAlignment>();
    registry.Add<VerticalAlignment>();
    registry.Add<Text>();

    // Each argument list makes a separate UiEvent type and needs its own line: Toggle uses the
    // bool one, Slider the float one.
    registry.Add<PersistentCall>();
    registry.Add<UiEvent<>>();
    registry.Add<UiEvent<bool>>();
    registry.Add<UiEvent<float>>();
    registry.Add<UiEvent<Vec2>>();
    registry.Add<UiEvent<const std::string&>>();
    registry.Add<UiEvent<const PointerEventData&>>();
    registry.Add<PointerEventKind>();
    registry.Add<PointerTriggerEntry>();
    registry.Add<PointerEventTrigger>();
    // ColorBlock stands before Selectable, which holds one, and Selectable before Toggle and
    // Slider, which name it as their base.
    registry.Add<ColorBlock>();
    registry.Add<Selectable>();
    registry.Add<Button>();
    registry.Add<Toggle>();
    registry.Add<ToggleGroup>();
    registry.Add<SliderDirection>();
    registry.Add<Slider>();
    registry.Add<MovementType>();
    registry.Add<ScrollRect>();
    registry.Add<InputField>();
    registry.Add<RectOffset>();
    registry.Add<TextAnchor>();
    registry.Add<LayoutGroup>();
    registry.Add<HorizontalOrVerticalLayoutGroup>();
    registry.Add<HorizontalLayoutGroup>();
    registry.Add<VerticalLayoutGroup>();
    registry.Add<GridConstraint>();
    registry.Add<GridLayoutGroup>();
    registry.Add<VirtualJoystick>();
    registry.Add<VirtualButton>();
}

}  // namespace engine
