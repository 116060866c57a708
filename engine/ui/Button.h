#pragma once
// A button: a click (a press released over the same button) runs its click event, when the button is
// active and interactable. Press, release and click are virtual steps, so that a button of the game
// adds its own handling around the toolkit's.

#include "engine/content/Describe.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    static void Describe(TypeBuilder<Button>& type);

    UiEvent<> onClick;

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerClick(PointerEventData& data) override;
    // Runs the click event as a click would.
    void Press();
};

}  // namespace engine
