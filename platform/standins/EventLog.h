#pragma once
// What the stand-ins of outside SDKs keep of the events the game hands them: every event, in order,
// for tests and developers to read. Safe from any thread.

#include <mutex>
#include <utility>
#include <vector>

namespace platform {

template <class Event>
class EventLog {
public:
    void Add(Event event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    // Oldest first.
    std::vector<Event> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

}  // namespace platform
