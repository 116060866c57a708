/*
 * Passes pointer events on to the callbacks in a list of entries. Each handler in the class calls
 * Fire with its kind, and HandlesPointer answers from the same list, so adding an entry also makes
 * the component take that kind.
 */
#include "engine/ui/PointerEventTrigger.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"

namespace engine {

bool PointerEventTrigger::HandlesPointer(PointerEventKind kind) const {
    return std::ranges::any_of(triggers, [kind](const Entry& entry) { return entry.eventID == kind; });
}

// The reference points into the vector, so adding another entry may invalidate it.
PointerEventTrigger::Entry& PointerEventTrigger::EntryFor(PointerEventKind kind) {
    const auto found = std::ranges::find(triggers, kind, &Entry::eventID);
    if (found != triggers.end()) {
        return *found;
    }
    triggers.emplace_back().eventID = kind;
    return triggers.back();
}

void PointerEventTrigger::Fire(PointerEventKind kind, const PointerEventData& data) const {
    // An entry's calls may add entries; those wait for the next event.
    const std::vector<Entry> entries = triggers;
    // Entries that share a kind all run, in list order.
    for (const Entry& entry : entries) {
        if (entry.eventID == kind) {
            entry.callback.Invoke(data);
        }
    }
}

void PointerTriggerEntry::Describe(TypeBuilder<PointerTriggerEntry>& type) {
    type.Field("eventID", &PointerTriggerEntry::eventID).Field("callback", &PointerTriggerEntry::callback);
}

void PointerEventTrigger::Describe(TypeBuilder<PointerEventTrigger>& type) {
    type.Field("triggers", &PointerEventTrigger::triggers);
}

}  // namespace engine
