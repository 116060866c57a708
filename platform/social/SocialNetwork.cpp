/*
 * Keeps the logged app events in one process-wide log, which LoggedEvents reads and Reset empties.
 */
#include "platform/social/SocialNetwork.h"

namespace platform {

SocialNetwork& SocialNetwork::Device() {
    static SocialNetwork device;
    return device;
}

void SocialNetwork::LogAppEvent(AppEvent event) {
    events_.Add(std::move(event));
}

std::vector<AppEvent> SocialNetwork::LoggedEvents() const {
    return events_.Events();
}

void SocialNetwork::Reset() {
    events_.Clear();
}

}  // namespace platform
