#pragma once
// The one question asked before going online: can the database host be reached? The answer comes
// from a TCP connection to the host's port (the settings' database address), given up after 10
// seconds of game time or when the connection is refused; a device with no network at all is
// answered false at once. Questions asked while a check runs, also from inside its answers, join it:
// every caller of one check gets the same answer, in the order asked, exactly once.
//
// A scene component reached through Instance(), made on "[ConnectivityTest]" when none exists; the
// first one keeps itself across scene loads and serves the process. Main thread only.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "common/Callbacks.h"
#include "common/Singleton.h"
#include "engine/content/Describe.h"
#include "engine/core/Sequence.h"
#include "platform/http/HttpRequestHost.h"
#include "platform/http/Reachability.h"

class ConnectivityTest : public Brackwyn::Common::Singleton<ConnectivityTest> {
public:
    static void Describe(engine::TypeBuilder<ConnectivityTest>& type);

    static constexpr float kTimeoutSeconds = 10.0f;

    // Whether the device could reach a host at all; the platform's answer unless a test scripts it.
    static inline std::function<bool(std::string_view host)> ReachabilityCheck = platform::NetworkReachable;

    // Asks Instance(); `callback` (skipped when empty) gets the answer later, or at once when the
    // device has no network.
    static void CheckInternetConnection(Brackwyn::BooleanCallback callback);
    // Answers every waiting question with `result`, in order, and ends the check.
    void Result(bool result);

    void WakeStep() override;
    void FrameStep() override { probes_.Poll(); }

private:
    struct Probe {
        bool answered = false;
        bool reachable = false;
    };

    void Ask(Brackwyn::BooleanCallback callback);
    engine::Sequence Waiting(std::shared_ptr<const Probe> probe);

    std::vector<Brackwyn::BooleanCallback> callbacks_;  // the questions of the running check, in order
    bool isPinging_ = false;
    // A probe the check gave up on still answers here, to a Probe nobody reads.
    platform::HttpRequestHost probes_;
};
