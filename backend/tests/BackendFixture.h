#pragma once
// A real backend on a free loopback port with its own data folder, a clock the test moves, and a
// plain HTTP client; helpers for the calls most tests make.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Backend.h"
#include "backend/BackendContent.h"
#include "backend/IdTokens.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/SignedToken.h"

namespace backend {

struct Reply {
    int status = 0;
    nlohmann::json body;  // discarded when the body is not JSON
    httplib::Headers headers;
    std::string text;  // the body as sent

    std::string Header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

// Reads a server-sent event stream on its own thread until the server ends it.
class EventReader {
public:
    EventReader(const std::string& origin, const std::string& target);
    ~EventReader();
    // The events ({"event", "data"}) seen once `count` have arrived, or all seen when `seconds` ran out.
    std::vector<nlohmann::json> WaitFor(std::size_t count, double seconds = 10.0);

private:
    void Consume(const char* data, std::size_t length);

    httplib::Client client_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string buffer_;
    std::vector<nlohmann::json> events_;
    std::thread thread_;
};

// A bare TCP connection to the server, for clients that misbehave below HTTP.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Send(std::string_view text);
    // What the server sent until it closed the connection, or until `seconds` passed.
    std::string Received(double seconds);

private:
    int socket_ = -1;
};

class BackendFixture : public ::testing::Test {
protected:
    BackendFixture();
    ~BackendFixture() override;

    // A settings object on this fixture's data and content folders, cheap to hash passwords with.
    BackendSettings TestSettings() const;
    void Start(BackendSettings settings);
    void Start() { Start(TestSettings()); }
    void Stop() { backend_.reset(); }

    Reply Send(const std::string& method, const std::string& target, const std::string& body = "",
               const std::string& contentType = "application/json", const httplib::Headers& headers = {});
    Reply Database(const std::string& method, const std::string& path, const std::string& token,
                   const nlohmann::json& body = nullptr);
    // A form POST to a cloud function.
    Reply CallFunction(const std::string& name, const std::string& form) {
        return Send("POST", "/functions/" + name, form, "application/x-www-form-urlencoded");
    }
    Reply Account(const std::string& operation, const nlohmann::json& body);
    // A fresh anonymous user's sign-up answer.
    nlohmann::json SignUpAnonymous();
    // Signs a fresh anonymous user up as the test's own: uid_, token_ and own_ are its.
    void SignUpOwnUser();
    // The own user's stored `ProfileStats`.
    nlohmann::json Stored() { return Database("GET", own_ + "/ProfileStats", token_).body; }
    // A credential as the sign-in stand-ins make it.
    std::string ProviderCredential(const std::string& providerId, const std::string& playerId,
                                   std::int64_t lifetimeSeconds = 600) const;

    void AdvanceSeconds(std::int64_t seconds) { nowMilliseconds_ += seconds * 1000; }
    std::int64_t NowSeconds() const { return nowMilliseconds_ / 1000; }

    std::filesystem::path folder_;
    std::filesystem::path dataFolder_;
    std::filesystem::path contentFolder_;
    std::shared_ptr<std::atomic<std::int64_t>> clock_;
    std::atomic<std::int64_t>& nowMilliseconds_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<httplib::Client> client_;
    // The test's own user, once signed up.
    std::string uid_;
    std::string token_;
    std::string own_;  // its record's path, "Users/<uid>"
};

}  // namespace backend
