#pragma once
// The advertisement network, as a stand-in of the phone's ad SDK: ads are made for a unit, loaded
// and shown, and every answer comes as an event on the network's own worker thread, as the SDK's
// do. What a load and a show answer is what a test (or the service settings, through the game) says:
// a load succeeds or fails after a delay of wall time; a show rewards the player and closes, closes
// without the reward, or fails. Every load and show is recorded. Safe from any thread.
//
// Each answer holds the stepped frame until it has been given (engine/core/FrameHold.h), so that a
// headless run meets it in the frame after the request whatever the delay: the delay is felt only
// in real-time play.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/FrameHold.h"
#include "platform/standins/EventLog.h"

namespace platform {

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial };

struct AdReward {
    double amount = 0.0;
    std::string type;
};

// How the network answers the ads of one format.
struct AdAnswers {
    enum class Show { Rewarded, ClosedWithoutReward, FailsToShow };

    bool loads = true;              // a load succeeds, else fails with "No fill"
    double loadDelaySeconds = 0.0;  // wall seconds before a load's answer
    Show show = Show::Rewarded;
};

struct AdRequest {
    enum class Kind { Load, Show };

    Kind kind = Kind::Load;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;

    bool operator==(const AdRequest&) const = default;
};

class AdNetwork;

// One ad: loaded once, shown once. Its handlers run on the network's thread; none runs after Destroy.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    struct Handlers {
        std::function<void()> loaded{};
        std::function<void(const std::string& message)> failedToLoad{};
        std::function<void()> opening{};  // on screen
        std::function<void(const AdReward& reward)> rewarded{};
        std::function<void()> closed{};  // the player closed it, with or without the reward
        std::function<void(const std::string& message)> failedToShow{};
        std::function<void(std::int64_t valueMicros)> paid{};
    };

    FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId)
        : network_(network), format_(format), unitId_(std::move(unitId)) {}

    AdFormat Format() const { return format_; }
    const std::string& UnitId() const { return unitId_; }

    void SetHandlers(Handlers handlers);
    void Load();
    bool IsLoaded() const;
    // `onReward`, when given, takes the place of the rewarded handler for this show.
    void Show(std::function<void(const AdReward& reward)> onReward = {});
    void Destroy();

private:
    friend class AdNetwork;

    Handlers HandlersNow() const;
    void SetLoaded(bool loaded);

    AdNetwork& network_;
    const AdFormat format_;
    const std::string unitId_;
    mutable std::mutex mutex_;
    Handlers handlers_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

class AdNetwork {
public:
    // The device's one network.
    static AdNetwork& Device();
    ~AdNetwork();

    // The SDK's start, with the build's test devices; the settings' answers apply to every format a
    // test has not answered for itself.
    void Initialize(std::vector<std::string> testDeviceIds, const AdAnswers& answers);
    bool Initialized() const;
    std::vector<std::string> TestDeviceIds() const;

    std::shared_ptr<FullScreenAd> Create(AdFormat format, std::string unitId);
    // The rewarded interstitial's load: `done` gets the loaded ad, or null and the error.
    void LoadRewardedInterstitial(
        std::string unitId,
        std::function<void(std::shared_ptr<FullScreenAd> ad, const std::string& error)> done);

    // Tests: how a format answers from now on, what was asked, waiting until every answer due has
    // been given, and a fresh network.
    void SetAnswers(AdFormat format, const AdAnswers& answers);
    AdAnswers Answers(AdFormat format) const;
    std::vector<AdRequest> Requests() const { return requests_.Events(); }
    int CountOf(AdRequest::Kind kind, AdFormat format) const;
    void WaitUntilIdle();
    void Reset();

private:
    friend class FullScreenAd;

    AdNetwork();
    // Runs `job` on the worker once `delaySeconds` of wall time have passed; jobs due together run
    // in the order posted.
    void Post(double delaySeconds, std::function<void()> job);
    void Work();
    void Record(AdRequest::Kind kind, AdFormat format, const std::string& unitId);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    struct Job {
        std::function<void()> run;
        std::unique_ptr<engine::FrameHold> hold;  // released once the job has run
    };
    std::multimap<std::chrono::steady_clock::time_point, Job> jobs_;
    bool running_ = false;  // a job is being run
    bool stopping_ = false;
    bool initialized_ = false;
    std::vector<std::string> testDeviceIds_;
    std::map<AdFormat, AdAnswers> answers_;
    std::set<AdFormat> answeredByTest_;
    EventLog<AdRequest> requests_;
    std::thread worker_;
};

}  // namespace platform
