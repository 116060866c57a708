/*
 * Keeps delayed calls in one flat list that RunDue walks once a frame, running the due ones
 * through their owner's CallOperation. Cancelling, and finishing a single call, just mark the
 * entry; RunDue erases marked entries after its walk, and the other methods treat them as gone.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void DelayedCalls::Schedule(Component& owner, std::string_view name, double dueTime, double repeatSeconds) {
    // Assigning into a used string reuses its memory when the new name fits.
    std::string stored = SpareName();
    stored.assign(name);
    calls_.push_back(Call{&owner, std::move(stored), dueTime, repeatSeconds, false});
}

std::string DelayedCalls::SpareName() {
    if (spareNames_.empty()) {
        return {};
    }
    std::string spare = std::move(spareNames_.back());
    spareNames_.pop_back();
    return spare;
}

void DelayedCalls::Cancel(const Component& owner) {
    for (Call& call : calls_) {
        if (call.owner == &owner) {
            // Marked, not erased: a running operation may cancel calls, and erasing would shift
            // the entries under RunDue's index.
            call.cancelled = true;
        }
    }
}

void DelayedCalls::Cancel(const Component& owner, std::string_view name) {
    for (Call& call : calls_) {
        if (call.owner == &owner && call.name == name) {
            call.cancelled = true;
        }
    }
}

bool DelayedCalls::Pending(const Component& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&owner](const Call& call) { return !call.cancelled && call.owner == &owner; });
}

bool DelayedCalls::Pending(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&owner, name](const Call& call) {
        return !call.cancelled && call.owner == &owner && call.name == name;
    });
}

void DelayedCalls::RunDue(double gameTime) {
    // New calls land past this count, and nothing is erased before the walk ends, so the indexes
    // stay valid.
    const std::size_t scheduledBeforePass = calls_.size();
    for (std::size_t i = 0; i < scheduledBeforePass; ++i) {
        if (calls_[i].cancelled || calls_[i].dueTime > gameTime + kTimeTolerance) {
            continue;
        }
        // The call may schedule or cancel others, which can move the list: copy what is needed first.
        Component* owner = calls_[i].owner;
        std::string name = SpareName();
        name.assign(calls_[i].name);
        if (calls_[i].repeatSeconds > 0.0) {
            // Counted from the due time, not from now, so lateness doesn't add up: due at 2.0,
            // repeated every 0.5 and run at 2.03, it is next due at 2.5. A call runs at most once
            // a pass, however late it is.
            calls_[i].dueTime += calls_[i].repeatSeconds;
        } else {
            // Marked before the operation runs, so that inside it IsInvoking no longer counts this
            // call.
            calls_[i].cancelled = true;
        }
        if (!owner->CallOperation(name)) {
            Log::Error("Trying to Invoke method: " + owner->TypeName() + "." + name + " couldn't be called.",
                       owner);
        }
        spareNames_.push_back(std::move(name));
    }
    for (Call& call : calls_) {
        if (call.cancelled) {
            spareNames_.push_back(std::move(call.name));
        }
    }
    std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

std::size_t DelayedCalls::Count() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& call) { return !call.cancelled; }));
}

}  // namespace engine
