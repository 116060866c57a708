#pragma once
// Calls on pointer events of a widget: for each kind of event an entry with calls bound in content and
// listeners added at run time (the in-run d-pad binds its flags this way).

#include <vector>

#include "engine/content/Describe.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// The calls of one kind of pointer event.
struct PointerTriggerEntry {
    static void Describe(TypeBuilder<PointerTriggerEntry>& type);

    PointerEventKind eventID = PointerEventKind::Down;
    UiEvent<const PointerEventData&> callback;
};

class PointerEventTrigger : public PointerHandler {
public:
    static void Describe(TypeBuilder<PointerEventTrigger>& type);

    using Entry = PointerTriggerEntry;

    std::vector<Entry> triggers;

    // Adds a listener to the entry of that kind, making the entry when there is none.
    template <class Owner, class Method>
    void AddListener(PointerEventKind kind, Owner* owner, Method method) {
        EntryFor(kind).callback.AddListener(owner, method);
    }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerEnter(PointerEventData& data) override { Fire(PointerEventKind::Enter, data); }
    void OnPointerExit(PointerEventData& data) override { Fire(PointerEventKind::Exit, data); }
    void OnPointerDown(PointerEventData& data) override { Fire(PointerEventKind::Down, data); }
    void OnPointerUp(PointerEventData& data) override { Fire(PointerEventKind::Up, data); }
    void OnPointerClick(PointerEventData& data) override { Fire(PointerEventKind::Click, data); }
    void OnBeginDrag(PointerEventData& data) override { Fire(PointerEventKind::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Fire(PointerEventKind::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Fire(PointerEventKind::EndDrag, data); }

private:
    Entry& EntryFor(PointerEventKind kind);
    void Fire(PointerEventKind kind, const PointerEventData& data) const;
};

}  // namespace engine
