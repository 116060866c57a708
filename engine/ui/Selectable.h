#pragma once
// The base of the controls a player presses: buttons, toggles, sliders, input fields. It keeps the
// control's interactable flag and its state (normal, highlighted while a pointer is over it, pressed,
// selected, disabled), shown as a tint of its target graphic.

#include "engine/content/Describe.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
constexpr auto NamesOf(SelectionState) {
    return EnumNames<SelectionState>({{SelectionState::Normal, "Normal"},
                                      {SelectionState::Highlighted, "Highlighted"},
                                      {SelectionState::Pressed, "Pressed"},
                                      {SelectionState::Selected, "Selected"},
                                      {SelectionState::Disabled, "Disabled"}});
}

// The tint of each state.
struct ColorBlock {
    static void Describe(TypeBuilder<ColorBlock>& type);

    Color normalColor = colors::White;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    const Color& Of(SelectionState state) const;
};

class Selectable : public PointerHandler {
public:
    static void Describe(TypeBuilder<Selectable>& type);

    ~Selectable() override = 0;

    Ref<Graphic> targetGraphic;  // tinted by the state; may be empty
    ColorBlock colors;

    // The control's own flag, as stored.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // The own flag, and no canvas group above that makes its controls not interactable.
    bool IsInteractable() const;
    SelectionState CurrentState() const;

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    // Presses and selects the control when it is interactable.
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    // Called by the event system as the control becomes, and stops being, the selected one.
    virtual void OnSelect();
    virtual void OnDeselect();

    void EnableStep() override;
    void DisableStep() override;

protected:
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    void UpdateTransition();

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace engine
