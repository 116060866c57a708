#pragma once
// The real local backend on a free loopback port with its own folders and a clock the test moves,
// and real clients (CloudServices) talking to it, each device with a data folder of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "backend/Backend.h"
#include "platform/cloud/CloudServices.h"

namespace platform {

// Waits until `done` holds, checking every few milliseconds; false when it never did.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20));

class CloudFixture : public ::testing::Test {
protected:
    CloudFixture();
    ~CloudFixture() override;

    // Starts the backend; on `port` when given, so that clients made before find it again.
    void StartBackend(int port = 0);
    void StopBackend() { backend_.reset(); }
    backend::Backend& Server() { return *backend_; }

    // A client device with its own data folder (the same name is the same device).
    std::unique_ptr<CloudServices> Device(const std::string& name) { return DeviceAt(name, Origin()); }
    // The same, reaching the backend at `origin` (through a relay, say).
    std::unique_ptr<CloudServices> DeviceAt(const std::string& name, const std::string& origin);
    // The origin clients use: the backend's, or where it last was.
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    static ServiceSettings Settings();

    // Moves the clock that the backend and the clients share.
    void AdvanceSeconds(std::int64_t seconds) { *clock_ += seconds * 1000; }
    std::int64_t NowSeconds() const { return *clock_ / 1000; }
    // A games-services server auth code as the sign-in stand-in makes it.
    std::string ServerAuthCode(const std::string& playerId) const;

    // Waits (a bounded while) until `task` has ended, and hands it back.
    template <class T>
    Task<T> Await(const Task<T>& task) {
        auto ended = std::make_shared<std::promise<void>>();
        std::future<void> waiting = ended->get_future();
        task.ContinueWith([ended](const Task<T>&) { ended->set_value(); });
        if (waiting.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the task did not end";
        }
        return task;
    }

    // What the game's dispatcher would run on the main thread.
    void DrainMainThread();
    // Drops what waits for the main thread without running it.
    void DropMainThreadWork();

    std::filesystem::path folder_;
    std::shared_ptr<std::atomic<std::int64_t>> clock_;
    std::unique_ptr<backend::Backend> backend_;
    int port_ = 0;

    std::mutex mainMutex_;
    std::deque<std::function<void()>> mainQueue_;
};

}  // namespace platform
