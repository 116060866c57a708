#pragma once
// The attribution service, which ties installs and funnel steps to their marketing source. This
// platform has no attribution SDK, so this is a stand-in that keeps every event the game tracks, in
// order, where tests (and a developer) can read them.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/standins/EventLog.h"

namespace platform {

struct AttributionEvent {
    std::string token;                                                    // the service's event token
    std::vector<std::pair<std::string, std::string>> callbackParameters;  // in the order added
    std::optional<double> revenue;                                        // a purchase's amount
    std::string currency;                                                 // its currency code
    std::string transactionId;                                            // its store transaction
};

class Attribution {
public:
    // The device's one client.
    static Attribution& Device();

    // Starts the service for the app of that token.
    void Start(std::string appToken);
    bool Started() const { return !starts_.Events().empty(); }
    void TrackEvent(AttributionEvent event);

    // Tests: the app token of each start, what was tracked, oldest first, and a fresh client.
    std::vector<std::string> Starts() const;
    std::vector<AttributionEvent> TrackedEvents() const;
    void Reset();

private:
    EventLog<std::string> starts_;
    EventLog<AttributionEvent> events_;
};

}  // namespace platform
