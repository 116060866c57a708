#include "platform/attribution/Attribution.h"

namespace platform {

Attribution& Attribution::Device() {
    static Attribution device;
    return device;
}

void Attribution::TrackEvent(AttributionEvent event) {
    events_.Add(std::move(event));
}

std::vector<AttributionEvent> Attribution::TrackedEvents() const {
    return events_.Events();
}

void Attribution::Reset() {
    events_.Clear();
}

}  // namespace platform
