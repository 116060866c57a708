#pragma once
// A toggle flips between on and off when clicked, and shows its graphic while on. Toggles of one group
// are exclusive: switching one on switches the others off, and unless the group allows it, the one
// that is on cannot be switched off by clicking it.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    static void Describe(TypeBuilder<Toggle>& type);

    Ref<Graphic> graphic;  // the check mark; its object is shown while the toggle is on
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerClick(PointerEventData& data) override;

    void EnableStep() override;
    void StartStep() override;
    void DisableStep() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    static void Describe(TypeBuilder<ToggleGroup>& type);

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles of the group that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

    void StartStep() override;

private:
    friend class Toggle;

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Switches every other toggle off.
    void NotifyToggleOn(Toggle& toggle);
    // At most one on, and one on when switching off is not allowed.
    void EnsureValidState();

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
