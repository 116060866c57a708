#pragma once
// The button of every screen: the toolkit's button with a click sound, a selected and an unselected
// look kept in step with presses and with its interactable flag, and events on press and release (the
// special-attack button shows its aiming radius on the press and fires on the release).
//
// Interactable means the button's own flag as stored. A full tap (press, release, click) swaps the two
// looks three times, so they end swapped; a press dragged off the button gets no click and ends with
// them as they were.

#include "combat/scene/AudioManager.h"
#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

class ButtonHelper : public engine::Button {
public:
    static void Describe(engine::TypeBuilder<ButtonHelper>& type);

    AudioType ButtonAudio = AudioType::None;            // the click's sound
    engine::Ref<engine::SceneObject> SelectedVisual;    // may be empty
    engine::Ref<engine::SceneObject> UnSelectedVisual;  // may be empty
    engine::Event<bool> InteractableChanged;            // the new flag, when IsInterActable changes it
    engine::Event<> OnClickDown;                        // pressed while interactable
    engine::Event<> OnClickUp;                          // released while interactable

    bool IsInterActable() const { return Interactable(); }
    // Writing the flag's own value does nothing; another value sets it and raises InteractableChanged.
    void SetIsInterActable(bool interactable);
    void OnInteractableChanged(bool interactable);
    // The selected look shows exactly when not interactable, the unselected one exactly when it is.
    void InteractableVisual(bool isTrue);

    void StartStep() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    // The selected look is never entered through selection.
    void OnSelect() override {}
    void OnPointerClick(engine::PointerEventData& data) override;

private:
    // The toolkit's press or release, then the event, then the looks swapped.
    void PressOrRelease(engine::PointerEventData& data, bool down);
    // Each look that exists takes the opposite of its own state.
    void FlipVisuals();
};
