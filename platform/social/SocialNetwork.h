#pragma once
// The social network's app events. This platform has no social-network SDK, so this is a stand-in
// that keeps every event the game logs, in order, where tests (and a developer) can read them. Safe
// from any thread.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/standins/EventLog.h"

namespace platform {

struct AppEvent {
    using Value = std::variant<int, float, std::string>;

    std::string name;
    std::optional<float> valueToSum;                        // none for most events
    std::vector<std::pair<std::string, Value>> parameters;  // in the order given
};

class SocialNetwork {
public:
    // The device's one client.
    static SocialNetwork& Device();

    void LogAppEvent(AppEvent event);

    // Tests: what was logged, oldest first, and a fresh client.
    std::vector<AppEvent> LoggedEvents() const;
    void Reset();

private:
    EventLog<AppEvent> events_;
};

}  // namespace platform
