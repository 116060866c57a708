/*
 * Runs a button's presses, releases and clicks through the toolkit first, then raises its own
 * events or plays its sound, and swaps the two looks last. A change of the interactable flag takes
 * another path: SetIsInterActable raises InteractableChanged, and InteractableVisual, subscribed
 * in StartStep, sets the looks outright. Both paths write the same two objects, so the handlers
 * read the flag again before they swap.
 */
#include "hud/ButtonHelper.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

void ButtonHelper::SetIsInterActable(bool interactable) {
    if (interactable == Interactable()) {
        return;
    }
    SetInteractable(interactable);
    OnInteractableChanged(interactable);
}

void ButtonHelper::OnInteractableChanged(bool interactable) {
    InteractableChanged.Raise(interactable);
}

void ButtonHelper::InteractableVisual(bool isTrue) {
    if (engine::SceneObject* selected = SelectedVisual.Get()) {
        selected->SetActive(!isTrue);
    }
    if (engine::SceneObject* unselected = UnSelectedVisual.Get()) {
        unselected->SetActive(isTrue);
    }
}

void ButtonHelper::StartStep() {
    InteractableChanged.Add(this, &ButtonHelper::InteractableVisual);
}

void ButtonHelper::OnPointerDown(engine::PointerEventData& data) {
    PressOrRelease(data, true);
}

void ButtonHelper::OnPointerUp(engine::PointerEventData& data) {
    PressOrRelease(data, false);
}

void ButtonHelper::PressOrRelease(engine::PointerEventData& data, bool down) {
    // The flag is read afresh for the release, so a button disabled between press and release
    // raises OnClickDown without a matching OnClickUp.
    if (!Interactable()) {
        return;
    }
    if (down) {
        Button::OnPointerDown(data);
    } else {
        Button::OnPointerUp(data);
    }
    (down ? OnClickDown : OnClickUp).Raise();
    // A listener may just have disabled the button, and InteractableVisual has then already shown
    // the selected look. Swapping now would turn that back into the look of a usable button.
    if (Interactable()) {
        FlipVisuals();
    }
}

void ButtonHelper::OnPointerClick(engine::PointerEventData& data) {
    if (!Interactable()) {
        return;
    }
    Button::OnPointerClick(data);
    // The sound plays even when a listener has just made the button not interactable.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(ButtonAudio);
    } else {
        engine::Log::Error("No Audio manager detected, check your stuff hoe", this);
    }
    if (Interactable()) {
        FlipVisuals();
    }
}

void ButtonHelper::FlipVisuals() {
    for (const engine::Ref<engine::SceneObject>& visual : {SelectedVisual, UnSelectedVisual}) {
        if (engine::SceneObject* object = visual.Get()) {
            object->SetActive(!object->ActiveSelf());
        }
    }
}

void ButtonHelper::Describe(engine::TypeBuilder<ButtonHelper>& type) {
    type.Base<engine::Button>()
        .Field("ButtonAudio", &ButtonHelper::ButtonAudio)
        .Field("SelectedVisual", &ButtonHelper::SelectedVisual)
        .Field("UnSelectedVisual", &ButtonHelper::UnSelectedVisual);
}
