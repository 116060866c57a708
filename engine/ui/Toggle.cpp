/*
 * Keeps a toggle's on state, its check mark and its group in step. Changes by click or by code
 * pass through Toggle::Set, which asks the group whether switching off is allowed, stores the
 * state, has the group switch the others off, and then shows the mark and raises the event.
 * Toggles join their group's list on being enabled and leave it on being disabled, so a disabled
 * one has no part in the exclusion.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* group = group_.Get();
    const bool grouped = group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    if (grouped && !on && !group->allowSwitchOff &&
        std::ranges::none_of(group->ActiveToggles(), [this](const Toggle* other) { return other != this; })) {
        return;  // the group's one toggle that is on stays on
    }
    // Stored before the group is told: the others may switch off only because this toggle already
    // counts as on. In the other order, the one that was on would refuse.
    isOn_ = on;
    // The others raise their own change events here, before this toggle's, and they do so even
    // when this one was set without notifying.
    if (grouped && on) {
        group->NotifyToggleOn(*this);
    }
    ShowGraphic();
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* previous = group_.Get(); previous != nullptr) {
        previous->Unregister(*this);
    }
    group_ = group;
    // An inactive toggle just remembers the group; EnableStep registers it later.
    if (group != nullptr && IsActiveAndEnabled()) {
        group->Register(*this);
    }
}

bool Toggle::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::HandlesPointer(kind);
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::EnableStep() {
    Selectable::EnableStep();
    if (ToggleGroup* group = group_.Get()) {
        group->Register(*this);
    }
    ShowGraphic();
}

void Toggle::StartStep() {
    ShowGraphic();
}

void Toggle::DisableStep() {
    if (ToggleGroup* group = group_.Get()) {
        group->Unregister(*this);
    }
    Selectable::DisableStep();
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.Get()) {
        mark->Owner().SetActive(isOn_);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& toggle : toggles_) {
        if (toggle && toggle->IsOn()) {
            on.push_back(toggle.Get());
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allowed = allowSwitchOff;
    // Lifted for the loop, since Set would otherwise refuse to switch off the last toggle that is
    // on.
    allowSwitchOff = true;
    for (Toggle* toggle : ActiveToggles()) {
        toggle->SetIsOn(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::StartStep() {
    EnsureValidState();
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::ranges::none_of(toggles_,
                             [&toggle](const Ref<Toggle>& entry) { return entry.Get() == &toggle; })) {
        toggles_.emplace_back(&toggle);
    }
    // A toggle that joins while on takes over from the one that was on. It is already in the list
    // here, which lets that one switch off.
    if (toggle.IsOn()) {
        NotifyToggleOn(toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Entries whose toggle is gone are dropped on the same pass.
    std::erase_if(toggles_, [&toggle](const Ref<Toggle>& entry) { return !entry || entry.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Walks a copy, because the listeners that SetIsOn runs may enable, disable or regroup toggles
    // and so change toggles_.
    for (const Ref<Toggle>& other : std::vector<Ref<Toggle>>(toggles_)) {
        if (other && other.Get() != &toggle) {
            other->SetIsOn(false);
        }
    }
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) {
        // Of several that are on, the one that joined first stays.
        NotifyToggleOn(*on.front());
    } else if (on.empty() && !allowSwitchOff) {
        for (const Ref<Toggle>& toggle : toggles_) {
            if (toggle) {
                toggle->SetIsOn(true);
                return;
            }
        }
    }
}

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("group", &Toggle::group_)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& type) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace engine
