// The local backend under load, each figure beside the same work without the load:
//   - 200 clients each writing and reading their own record, with 200 open listeners on those
//     records and with none: requests a second and the 99th percentile of a request's time;
//   - an anonymous sign-up while 12 clients sign in with wrong passwords in a loop, and on an idle
//     backend (target: at most twice the idle time).

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/Backend.h"
#include "engine/core/Log.h"
#include "platform/crypto/Crypto.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 200;
constexpr int kRoundsPerClient = 10;  // each a write and a read
constexpr int kGuessers = 12;

// A backend in a fresh data folder, removed again afterwards.
class LoadedBackend {
public:
    explicit LoadedBackend(int passwordIterations)
        : folder_(std::filesystem::temp_directory_path() /
                  ("server-bench-" + platform::Crypto::ToHex(platform::Crypto::RandomBytes(8)))),
          backend_(Settings(folder_, passwordIterations)) {}
    ~LoadedBackend() { std::filesystem::remove_all(folder_); }

    backend::Backend& Server() { return backend_; }
    std::string Account(const std::string& operation) const {
        return "/identitytoolkit/v1/accounts:" + operation + "?key=" + backend_.Settings().apiKey;
    }
    // A fresh anonymous user's uid and ID token.
    std::pair<std::string, std::string> SignUp(httplib::Client& client) const {
        const httplib::Result reply = client.Post(Account("signUp"), "{}", "application/json");
        if (!reply || reply->status != 200) {
            return {};
        }
        const nlohmann::json user = nlohmann::json::parse(reply->body);
        return {user["localId"], user["idToken"]};
    }

private:
    static backend::BackendSettings Settings(const std::filesystem::path& folder, int passwordIterations) {
        backend::BackendSettings settings;
        settings.dataFolder = folder;
        settings.passwordIterations = passwordIterations;
        settings.maxConnections = 1024;
        settings.maxConnectionsPerClient = 1024;
        settings.maxStreams = 512;
        return settings;
    }

    engine::LogCapture quiet_;
    std::filesystem::path folder_;
    backend::Backend backend_;
};

// A listener on one record, reading its stream on a thread of its own until stopped.
class Listener {
public:
    Listener(const std::string& origin, const std::string& target) : client_(origin) {
        thread_ = std::thread([this, target] {
            client_.Get(target, {{"Accept", "text/event-stream"}}, [this](const char*, std::size_t) {
                opened_ = true;
                return true;
            });
        });
    }
    ~Listener() {
        client_.stop();
        thread_.join();
    }
    bool Opened() const { return opened_; }

private:
    httplib::Client client_;
    std::atomic<bool> opened_ = false;
    std::thread thread_;
};

void OwnRecordsUnderListeners(benchmark::State& state) {
    const auto listenerCount = static_cast<int>(state.range(0));
    LoadedBackend bench(1000);
    const std::string origin = bench.Server().Origin();
    std::vector<std::pair<std::string, std::string>> users;
    {
        httplib::Client client(origin);
        for (int i = 0; i < kClients; ++i) {
            users.push_back(bench.SignUp(client));
        }
    }
    const auto recordOf = [&users](int i) {
        return "/Users/" + users[i].first + "/PlayerInfo.json?auth=" + users[i].second;
    };
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < listenerCount; ++i) {
        listeners.push_back(std::make_unique<Listener>(origin, recordOf(i)));
    }
    while (!std::all_of(listeners.begin(), listeners.end(), [](const auto& l) { return l->Opened(); })) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::vector<double> latencies;
    for (auto _ : state) {
        std::vector<std::vector<double>> perClient(kClients);
        std::atomic<int> failures = 0;
        const Clock::time_point start = Clock::now();
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back([&, i] {
                httplib::Client client(origin);
                const std::string target = recordOf(i);
                for (int round = 0; round < kRoundsPerClient; ++round) {
                    const std::string stats = R"({"Gold": )" + std::to_string(round) + R"(, "XP": 3200})";
                    Clock::time_point sent = Clock::now();
                    const httplib::Result written = client.Put(target, stats, "application/json");
                    perClient[i].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    sent = Clock::now();
                    const httplib::Result read = client.Get(target);
                    perClient[i].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    failures += (!written || written->status != 200 || !read || read->status != 200) ? 1 : 0;
                }
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (failures > 0) {
            state.SkipWithError("requests failed under load");
            break;
        }
        for (const auto& times : perClient) {
            latencies.insert(latencies.end(), times.begin(), times.end());
        }
    }
    if (latencies.empty()) {
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(latencies.size()), benchmark::Counter::kIsRate);
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["listeners"] = listenerCount;
}
BENCHMARK(OwnRecordsUnderListeners)->Arg(0)->Arg(kClients)->UseManualTime()->Unit(benchmark::kMillisecond);

void AnonymousSignUp(benchmark::State& state) {
    const bool guessing = state.range(0) != 0;
    LoadedBackend bench(backend::BackendSettings().passwordIterations);
    const std::string origin = bench.Server().Origin();
    {
        httplib::Client client(origin);
        client.Post(bench.Account("signUp"), R"({"email": "ada@example.org", "password": "secret-1"})",
                    "application/json");
    }
    std::atomic<bool> stop = false;
    std::vector<std::thread> guessers;
    for (int i = 0; guessing && i < kGuessers; ++i) {
        guessers.emplace_back([&, i] {
            httplib::Client client(origin);
            const std::string body =
                R"({"email": "ada@example.org", "password": "guess-)" + std::to_string(i) + R"("})";
            while (!stop) {
                client.Post(bench.Account("signInWithPassword"), body, "application/json");
            }
        });
    }
    httplib::Client client(origin);
    for (auto _ : state) {
        if (bench.SignUp(client).first.empty()) {
            state.SkipWithError("the sign-up failed");
            break;
        }
    }
    stop = true;
    for (std::thread& guesser : guessers) {
        guesser.join();
    }
}
// Argument 1: while kGuessers clients try wrong passwords in a loop; 0: on an idle backend. (No counter
// says so: the CSV report wants every benchmark of a binary to carry the same counters.)
BENCHMARK(AnonymousSignUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
