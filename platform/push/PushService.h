#pragma once
// The device's push-notification service. This platform has none, so this is a stand-in that
// behaves as the service's SDK does from the game's side: starting it gives the device a
// subscription id (the same one for the rest of the process), unless a test scripts a service that
// has not assigned one yet. Safe from any thread.

#include <mutex>
#include <string>

namespace platform {

class PushService {
public:
    // The device's one service.
    static PushService& Device();

    // Starts the service for the app of `appId` (a UUID, a per-build setting).
    void Start(const std::string& appId);
    // The app id of the last start; empty before any.
    std::string StartedAppId() const;
    // This device's subscription id; empty until the service has assigned one.
    std::string SubscriptionId() const;

    // Tests: whether a start assigns an id (it does unless told otherwise), and a fresh service.
    void AssignSubscriptionIds(bool assign);
    void Reset();

private:
    mutable std::mutex mutex_;
    std::string appId_;
    std::string subscriptionId_;
    bool assigns_ = true;
};

}  // namespace platform
