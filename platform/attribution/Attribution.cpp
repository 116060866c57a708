/*
 * Moves each start token and event into its own log on one function-local static client and
 * returns the logs by value; after Reset empties both, Started() is false again.
 */
#include "platform/attribution/Attribution.h"

namespace platform {

Attribution& Attribution::Device() {
    static Attribution device;
    return device;
}

void Attribution::Start(std::string appToken) {
    starts_.Add(std::move(appToken));
}

void Attribution::TrackEvent(AttributionEvent event) {
    events_.Add(std::move(event));
}

std::vector<std::string> Attribution::Starts() const {
    return starts_.Events();
}

std::vector<AttributionEvent> Attribution::TrackedEvents() const {
    return events_.Events();
}

void Attribution::Reset() {
    starts_.Clear();
    events_.Clear();
}

}  // namespace platform
