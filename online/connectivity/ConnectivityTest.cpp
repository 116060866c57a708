/*
 * Answers whether the database host can be reached, with one probe for all the callers waiting at
 * the time. Ask() queues each callback and lets the first one start a check; Waiting() looks at
 * the shared Probe record once a frame until the probe has answered or the time is up. Each ending
 * goes through Result(), which answers the queue and lets a new check begin.
 */
#include "online/connectivity/ConnectivityTest.h"

#include <chrono>
#include <optional>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "online/manager/OnlineManagerSettings.h"

void ConnectivityTest::Describe(engine::TypeBuilder<ConnectivityTest>&) {}

void ConnectivityTest::WakeStep() {
    Owner().KeepAcrossLoads();
}

void ConnectivityTest::CheckInternetConnection(Brackwyn::BooleanCallback callback) {
    Instance().Ask(std::move(callback));
}

void ConnectivityTest::Ask(Brackwyn::BooleanCallback callback) {
    callbacks_.push_back(std::move(callback));
    if (isPinging_) {
        return;
    }
    isPinging_ = true;
    const std::optional<platform::UrlHost> target =
        platform::UrlHostOf(Brackwyn::OnlineManager::OnlineManagerSettings::EditorDatabaseUrl);
    if (!target || !ReachabilityCheck(target->host)) {
        Result(false);
        return;
    }
    auto probe = std::make_shared<Probe>();
    probes_.Probe(target->host, target->port, std::chrono::seconds(static_cast<int>(kTimeoutSeconds)),
                  [probe](bool opened) {
                      probe->answered = true;
                      probe->reachable = opened;
                  });
    StartSequence(Waiting(probe));
}

engine::Sequence ConnectivityTest::Waiting(std::shared_ptr<const Probe> probe) {
    // Game time: a paused game waits for the probe, which gives up by itself after the same time.
    float elapsed = 0.0f;
    while (true) {
        if (probe->answered) {
            Result(probe->reachable);
            co_return;
        }
        if (elapsed > kTimeoutSeconds) {
            Result(false);
            co_return;
        }
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
    }
}

void ConnectivityTest::Result(bool result) {
    // Indexes, not iterators: an answer may ask again, which appends to this very list.
    for (std::size_t i = 0; i < callbacks_.size(); ++i) {
        // A copy, since a question asked inside the answer may reallocate the list and destroy the
        // callback while it runs.
        const Brackwyn::BooleanCallback callback = callbacks_[i];
        if (callback) {
            callback(result);
        }
    }
    callbacks_.clear();
    // Lowered last, so a question asked from inside an answer joins this loop instead of starting
    // a second probe.
    isPinging_ = false;
}
