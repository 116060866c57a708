/*
 * Plays the part of an ad network on the device: it notes requests and replies with outcomes set
 * beforehand for each format. Load and Show on an ad record the request, read the answer at once
 * and post a job; one worker thread runs the jobs in order of due time and calls the ad's
 * handlers. Handlers therefore run on that thread, not on the caller's. The ad and the network
 * each guard their state with a mutex that is not held while a handler runs.
 */
#include "platform/ads/AdNetwork.h"

namespace platform {
namespace {

constexpr const char* kNoFill = "No fill";
constexpr double kRewardAmount = 1.0;
constexpr const char* kRewardType = "Reward";
constexpr std::int64_t kImpressionValueMicros = 1000;

}  // namespace

void FullScreenAd::SetHandlers(Handlers handlers) {
    std::lock_guard lock(mutex_);
    handlers_ = std::move(handlers);
}

// Returns a copy, so the caller can run handlers without the lock and they may call back into the
// ad. After Destroy the copy is empty, which silences jobs still waiting.
FullScreenAd::Handlers FullScreenAd::HandlersNow() const {
    std::lock_guard lock(mutex_);
    return destroyed_ ? Handlers{} : handlers_;
}

void FullScreenAd::SetLoaded(bool loaded) {
    std::lock_guard lock(mutex_);
    loaded_ = loaded;
}

bool FullScreenAd::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !destroyed_;
}

// Final: a load that finishes later may set loaded_ again, but IsLoaded also tests destroyed_ and
// stays false.
void FullScreenAd::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
}

void FullScreenAd::Load() {
    network_.Record(AdRequest::Kind::Load, format_, unitId_);
    const AdAnswers answers = network_.Answers(format_);
    // The job holds a shared pointer, so the ad outlives a caller that lets go of it. This
    // requires an ad owned by a shared_ptr, as Create makes it.
    network_.Post(answers.loadDelaySeconds, [self = shared_from_this(), loads = answers.loads] {
        // Set before the handler is called, so that a handler may show the ad straight away.
        self->SetLoaded(loads);
        const Handlers handlers = self->HandlersNow();
        if (loads && handlers.loaded) {
            handlers.loaded();
        } else if (!loads && handlers.failedToLoad) {
            handlers.failedToLoad(kNoFill);
        }
    });
}

void FullScreenAd::Show(std::function<void(const AdReward& reward)> onReward) {
    network_.Record(AdRequest::Kind::Show, format_, unitId_);
    // Read before the flag is cleared. A second Show without a new Load finds false here and ends
    // in failedToShow.
    const bool loaded = IsLoaded();
    SetLoaded(false);  // an ad shows once
    const AdAnswers::Show outcome = network_.Answers(format_).show;
    network_.Post(0.0, [self = shared_from_this(), loaded, outcome, onReward = std::move(onReward)] {
        Handlers handlers = self->HandlersNow();
        // Replaces the reward handler in this copy only, so it applies to this one show.
        if (onReward) {
            handlers.rewarded = onReward;
        }
        if (!loaded || outcome == AdAnswers::Show::FailsToShow) {
            if (handlers.failedToShow) {
                handlers.failedToShow(loaded ? "The ad could not be shown" : "The ad is not loaded");
            }
            return;
        }
        // A successful show reports in a fixed order: opening, paid, then the reward if there is
        // one, and closed last.
        if (handlers.opening) {
            handlers.opening();
        }
        if (handlers.paid) {
            handlers.paid(kImpressionValueMicros);
        }
        if (outcome == AdAnswers::Show::Rewarded && handlers.rewarded) {
            handlers.rewarded({kRewardAmount, kRewardType});
        }
        if (handlers.closed) {
            handlers.closed();
        }
    });
}

AdNetwork& AdNetwork::Device() {
    static AdNetwork network;
    return network;
}

// The thread starts inside this initialiser, so the members that Work uses must be declared before
// worker_.
AdNetwork::AdNetwork() : worker_([this] { Work(); }) {}

AdNetwork::~AdNetwork() {
    {
        std::lock_guard lock(mutex_);
        // Work looks at this flag before it looks for jobs, so those still waiting are dropped and
        // the join does not sit out their delays.
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void AdNetwork::Initialize(std::vector<std::string> testDeviceIds, const AdAnswers& answers) {
    std::lock_guard lock(mutex_);
    initialized_ = true;
    testDeviceIds_ = std::move(testDeviceIds);
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial}) {
        // Answers given through SetAnswers take precedence, even when they were set before
        // Initialize.
        if (!answeredByTest_.contains(format)) {
            answers_[format] = answers;
        }
    }
}

bool AdNetwork::Initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::vector<std::string> AdNetwork::TestDeviceIds() const {
    std::lock_guard lock(mutex_);
    return testDeviceIds_;
}

std::shared_ptr<FullScreenAd> AdNetwork::Create(AdFormat format, std::string unitId) {
    return std::make_shared<FullScreenAd>(*this, format, std::move(unitId));
}

void AdNetwork::LoadRewardedInterstitial(
    std::string unitId,
    std::function<void(std::shared_ptr<FullScreenAd> ad, const std::string& error)> done) {
    std::shared_ptr<FullScreenAd> ad = Create(AdFormat::RewardedInterstitial, std::move(unitId));
    // The handlers are stored in the ad itself, so a shared pointer here would keep it alive for
    // good. The lock still succeeds, because the load job holds the ad while it calls this.
    ad->SetHandlers({.loaded = [weak = std::weak_ptr<FullScreenAd>(ad), done] { done(weak.lock(), ""); },
                     .failedToLoad = [done](const std::string& message) { done(nullptr, message); }});
    ad->Load();
}

void AdNetwork::SetAnswers(AdFormat format, const AdAnswers& answers) {
    std::lock_guard lock(mutex_);
    answers_[format] = answers;
    answeredByTest_.insert(format);
}

AdAnswers AdNetwork::Answers(AdFormat format) const {
    std::lock_guard lock(mutex_);
    const auto found = answers_.find(format);
    return found != answers_.end() ? found->second : AdAnswers{};
}

int AdNetwork::CountOf(AdRequest::Kind kind, AdFormat format) const {
    int count = 0;
    for (const AdRequest& request : requests_.Events()) {
        count += request.kind == kind && request.format == format ? 1 : 0;
    }
    return count;
}

void AdNetwork::Record(AdRequest::Kind kind, AdFormat format, const std::string& unitId) {
    requests_.Add({kind, format, unitId});
}

void AdNetwork::Post(double delaySeconds, std::function<void()> job) {
    const auto due =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard lock(mutex_);
        // Equal keys keep their order of insertion.
        jobs_.emplace(due, Job{std::move(job), std::make_unique<engine::FrameHold>()});
    }
    // Also wakes a worker that is waiting for a later job, so that a new one due sooner goes
    // first.
    changed_.notify_all();
}

void AdNetwork::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        if (stopping_) {
            return;
        }
        if (jobs_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto first = jobs_.begin();
        // After a wait the loop starts over, so a stop, an earlier job or a wake-up without cause
        // is handled by the same checks.
        if (first->first > std::chrono::steady_clock::now()) {
            changed_.wait_until(lock, first->first);
            continue;
        }
        Job job = std::move(first->second);
        jobs_.erase(first);
        // The job has left jobs_ but is not finished, and this flag keeps WaitUntilIdle from
        // returning in between. The lock is released for the run, so a job may itself post
        // another.
        running_ = true;
        lock.unlock();
        job.run();
        job.hold.reset();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

// Waits out the delays of pending jobs too. It must not be called from a handler, since running_
// stays true until that handler returns.
void AdNetwork::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void AdNetwork::Reset() {
    // Comes before the lock, which it takes itself, and lets the remaining jobs finish so that
    // none of them adds to the cleared state.
    WaitUntilIdle();
    std::lock_guard lock(mutex_);
    initialized_ = false;
    testDeviceIds_.clear();
    answers_.clear();
    answeredByTest_.clear();
    requests_.Clear();
}

}  // namespace platform
