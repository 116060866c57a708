#pragma once
// A relay on loopback between a client and a server that loses requests or their replies on a
// seeded schedule, as a failing network does: the client sees the gateway's 502 either way, while a
// lost reply leaves whatever the server did in place. A test can also hold one request, before it
// reaches the server or once the server has answered it, to do something at that moment; released,
// the request goes on to the server and its reply is lost.

#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace testkit {

class DroppingRelay {
public:
    // Serves on a free loopback port at once; requests go nowhere until a target is set.
    DroppingRelay();
    ~DroppingRelay();
    DroppingRelay(const DroppingRelay&) = delete;
    DroppingRelay& operator=(const DroppingRelay&) = delete;

    // "http://127.0.0.1:<port>".
    std::string Origin() const;
    // The server's origin; each request goes to the same path there.
    void SetTarget(std::string origin);
    // From now on each request is lost with `requestDropPercent`, else its reply with
    // `replyDropPercent`, drawn from `seed`; 0 and 0 pass everything.
    void Schedule(std::uint32_t seed, int requestDropPercent, int replyDropPercent);
    enum class HoldPoint { BeforeTheServer, AfterTheServer };
    // The next request is held at `point` until Release().
    void HoldNext(HoldPoint point);
    // True while a held request waits at its point.
    bool Holding() const;
    void Release();
    // Requests that reached the relay, and those that reached the server.
    int Received() const;
    int Forwarded() const;

private:
    enum class Fate { Pass, LoseRequest, LoseReply };
    Fate NextFate();
    // Waits at the hold point, when the request is held there.
    void WaitIfHeld(std::unique_lock<std::mutex>& lock, const std::optional<HoldPoint>& hold,
                    HoldPoint point);
    void Relay(const httplib::Request& request, httplib::Response& response);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::string target_;
    std::mt19937 draws_;
    int requestDropPercent_ = 0;
    int replyDropPercent_ = 0;
    std::optional<HoldPoint> holdNext_;
    bool holding_ = false;
    int received_ = 0;
    int forwarded_ = 0;
};

}  // namespace testkit
