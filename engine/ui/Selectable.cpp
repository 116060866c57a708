/*
 * Tracks pointer and selection flags for a widget and turns them into one state that tints its
 * target graphic. The handlers change a flag and then call UpdateTransition, which works the state
 * out afresh through CurrentState. The event system holds which widget is selected; OnSelect and
 * OnDeselect mirror that in hasSelection_.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

const Color& ColorBlock::Of(SelectionState state) const {
    switch (state) {
        case SelectionState::Highlighted:
            return highlightedColor;
        case SelectionState::Pressed:
            return pressedColor;
        case SelectionState::Selected:
            return selectedColor;
        case SelectionState::Disabled:
            return disabledColor;
        case SelectionState::Normal:
            break;
    }
    // Placed after the switch so that a value outside the enum also gets the normal colour.
    return normalColor;
}

Selectable::~Selectable() = default;

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable && EventSystem::Get().Selected() == this) {
        EventSystem::Get().SetSelected(nullptr);
    }
    UpdateTransition();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) {
        return false;
    }
    // Starts at the widget's own object and climbs to the root; one active group with interactable
    // off at any level is enough to block it.
    for (const SceneObject* level = &Owner(); level != nullptr; level = level->Parent()) {
        for (const CanvasGroup* group : level->GetComponents<CanvasGroup>()) {
            if (group->IsActiveAndEnabled() && !group->interactable) {
                return false;
            }
        }
    }
    return true;
}

// The order of the tests is the priority: a selected widget being pressed shows Pressed, and a
// selected one under the pointer shows Selected rather than Highlighted.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pointerDown_) {
        return SelectionState::Pressed;
    }
    if (hasSelection_) {
        return SelectionState::Selected;
    }
    return pointerInside_ ? SelectionState::Highlighted : SelectionState::Normal;
}

bool Selectable::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Enter || kind == PointerEventKind::Exit ||
           kind == PointerEventKind::Down || kind == PointerEventKind::Up;
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/) {
    // Recorded even while the widget is not interactable, so the highlight is right once it
    // becomes so under the pointer.
    pointerInside_ = true;
    UpdateTransition();
}

void Selectable::OnPointerExit(PointerEventData& /*data*/) {
    pointerInside_ = false;
    UpdateTransition();
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
    if (!IsInteractable()) {
        return;
    }
    EventSystem::Get().SetSelected(this);
    pointerDown_ = true;
    UpdateTransition();
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    // Cleared without asking IsInteractable, since the widget may have been switched off during
    // the press and would otherwise stay pressed.
    pointerDown_ = false;
    UpdateTransition();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    UpdateTransition();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    UpdateTransition();
}

void Selectable::EnableStep() {
    UpdateTransition();
}

void Selectable::DisableStep() {
    // Cleared so that a press or hover from before does not tint the widget when it is enabled
    // again.
    pointerInside_ = false;
    pointerDown_ = false;
    // Only its own selection is dropped; another selected widget keeps it.
    if (EventSystem::Get().Selected() == this) {
        EventSystem::Get().SetSelected(nullptr);
    }
    UpdateTransition();
}

void Selectable::UpdateTransition() {
    if (Graphic* graphic = targetGraphic.Get()) {
        graphic->stateTint = colors.Of(CurrentState());
    }
}

void ColorBlock::Describe(TypeBuilder<ColorBlock>& type) {
    type.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
}

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    // Bound to the member itself rather than SetInteractable, so a value set this way does not
    // update the tint; EnableStep does that.
    type.Field("interactable", &Selectable::interactable_)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors);
}

}  // namespace engine
