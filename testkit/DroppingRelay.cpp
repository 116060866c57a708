/*
 * Forwards POST requests to a target server and loses some of them, or their replies, by seeded
 * draws. Each request runs through Relay on a server thread: it draws its fate, takes over a
 * pending hold, calls the target and copies the answer back if nothing is to be lost. One mutex
 * guards the settings, counters and hold state shared with the test's thread.
 */
#include "testkit/DroppingRelay.h"

namespace testkit {

DroppingRelay::DroppingRelay() {
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Relay(request, response);
    });
    // Binding before the thread starts means port_ is known, and Origin valid, when the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

DroppingRelay::~DroppingRelay() {
    // A held handler would otherwise keep waiting, and the join below could not finish.
    Release();
    server_.stop();
    thread_.join();
}

std::string DroppingRelay::Origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void DroppingRelay::SetTarget(std::string origin) {
    std::lock_guard lock(mutex_);
    target_ = std::move(origin);
}

void DroppingRelay::Schedule(std::uint32_t seed, int requestDropPercent, int replyDropPercent) {
    std::lock_guard lock(mutex_);
    draws_.seed(seed);
    requestDropPercent_ = requestDropPercent;
    replyDropPercent_ = replyDropPercent;
}

void DroppingRelay::HoldNext(HoldPoint point) {
    std::lock_guard lock(mutex_);
    holdNext_ = point;
}

bool DroppingRelay::Holding() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

void DroppingRelay::Release() {
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
    }
    released_.notify_all();
}

int DroppingRelay::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

int DroppingRelay::Forwarded() const {
    std::lock_guard lock(mutex_);
    return forwarded_;
}

// Call with the mutex held. Draws run from 0 to 99, so with 30 percent a draw of 29 loses the
// request and 30 does not; 0 never loses and 100 always does.
DroppingRelay::Fate DroppingRelay::NextFate() {
    // Two draws for every request, so that one fate never shifts the schedule of the next.
    std::uniform_int_distribution<int> percent(0, 99);
    const int request = percent(draws_);
    const int reply = percent(draws_);
    if (request < requestDropPercent_) {
        return Fate::LoseRequest;
    }
    return reply < replyDropPercent_ ? Fate::LoseReply : Fate::Pass;
}

void DroppingRelay::WaitIfHeld(std::unique_lock<std::mutex>& lock, const std::optional<HoldPoint>& hold,
                               HoldPoint point) {
    if (hold == point) {
        holding_ = true;
        // Waiting gives up the lock, so Release and Holding can get in.
        released_.wait(lock, [this] { return !holding_; });
    }
}

void DroppingRelay::Relay(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex_);
    ++received_;
    const Fate fate = NextFate();
    const std::string target = target_;
    std::optional<HoldPoint> hold;
    // Takes the hold and leaves none behind, so it applies to this request alone.
    std::swap(hold, holdNext_);
    response.status = 502;
    if (fate == Fate::LoseRequest && !hold) {
        return;
    }
    WaitIfHeld(lock, hold, HoldPoint::BeforeTheServer);
    // Unlocked during the call, so a slow server does not block other requests or the test.
    lock.unlock();
    httplib::Client client(target);
    client.set_read_timeout(60);
    const httplib::Result answer =
        client.Post(request.path, request.body, request.get_header_value("Content-Type"));
    lock.lock();
    ++forwarded_;
    WaitIfHeld(lock, hold, HoldPoint::AfterTheServer);
    if (answer && fate == Fate::Pass && !hold) {
        response.status = answer->status;
        response.set_content(answer->body, answer->get_header_value("Content-Type"));
    }
}

}  // namespace testkit
