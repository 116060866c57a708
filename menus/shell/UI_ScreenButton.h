#pragma once
// The toggle of one tab of the menu's tab bar. It sits after the toggle on its object: the toggle has
// switched by the time its click asks for the tab. The tab toggles form one toggle group in the layout.

#include "common/Callbacks.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

class UI_ScreenButton : public engine::PointerHandler {
public:
    static void Describe(engine::TypeBuilder<UI_ScreenButton>& type);

    engine::Ref<engine::SceneObject> Pressed;    // may be empty
    engine::Ref<engine::SceneObject> Unpressed;  // may be empty
    Brackwyn::VoidCallback TurnOffNoti;          // run each time the tab is selected
    engine::Ref<engine::RectTransform> RectScreen;
    engine::Ref<engine::Toggle> thisToggle;  // taken from this object at start
    bool CanPress = true;                    // false while this tab is the current one
    int ButtonIndex = -1;                    // its place in the navigation's list

    void StartStep() override;
    bool HandlesPointer(engine::PointerEventKind kind) const override {
        return kind == engine::PointerEventKind::Click;
    }
    void OnPointerClick(engine::PointerEventData& data) override;

    // Asks for this tab; true when the change started. A refused ask changes nothing.
    bool OnToggle();
    // Opens this tab from code: its toggle on, then the change.
    void Open();
    void Select();
    void UnSelect();
    void OnActivated(bool isOn);
};
