// The game's side of the same round trips as BackendBench, through the platform clients: a database
// write followed by a read of the same place (CloudDatabase, the player's cached ID token on every
// request), and a 100-field form POST to a cloud function (HttpClient, as the request host sends it).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <future>

#include "backend/Backend.h"
#include "engine/core/Log.h"
#include "platform/cloud/CloudServices.h"
#include "platform/crypto/Crypto.h"

namespace {

// A backend and a signed-in client device, each in a fresh folder removed again afterwards.
class BenchCloud {
public:
    // The device is built after the backend because it takes the backend's origin. Both keep their
    // files below the same random folder, so one removal clears them.
    BenchCloud()
        : folder_(std::filesystem::temp_directory_path() /
                  ("cloud-bench-" + platform::Crypto::ToHex(platform::Crypto::RandomBytes(8)))),
          backend_(ServerSettings(folder_)),
          device_(ClientSettings(), backend_.Origin(),
                  platform::CloudServicesOptions{folder_ / "device", nullptr, {}}) {
        // Each step is waited for, as the ID token can be asked for only once the sign-in has
        // produced a user.
        uid_ = Wait(device_.Auth().SignInAnonymously()).Result()->UserId();
        token_ = Wait(device_.Auth().GetIdToken()).Result();
    }
    ~BenchCloud() { std::filesystem::remove_all(folder_); }

    // Turns an asynchronous task into a blocking one: the continuation fulfils a promise that this
    // thread waits on. The continuation therefore has to run on another thread or at once, never
    // queued for the blocked caller. The task is handed back as it ended, so checking its outcome
    // is left to the caller.
    template <class T>
    static platform::Task<T> Wait(const platform::Task<T>& task) {
        std::promise<void> ended;
        task.ContinueWith([&ended](const platform::Task<T>&) { ended.set_value(); });
        ended.get_future().wait();
        return task;
    }

    backend::Backend& Server() { return backend_; }
    platform::CloudServices& Device() { return device_; }
    const std::string& Uid() const { return uid_; }
    const std::string& Token() const { return token_; }

private:
    static backend::BackendSettings ServerSettings(const std::filesystem::path& folder) {
        backend::BackendSettings settings;
        settings.dataFolder = folder / "backend";
        return settings;
    }
    // The server's settings leave the key at its default, so the client takes the default too and
    // both sides hold the same one.
    static platform::ServiceSettings ClientSettings() {
        platform::ServiceSettings settings;
        settings.apiKey = backend::BackendSettings().apiKey;
        return settings;
    }

    // Built from top to bottom and destroyed in reverse, so the device is gone before the backend
    // it talks to, and the log capture covers the life of both.
    engine::LogCapture quiet_;
    std::filesystem::path folder_;
    backend::Backend backend_;
    platform::CloudServices device_;
    std::string uid_;
    std::string token_;
};

void CloudDatabaseWriteAndRead(benchmark::State& state) {
    BenchCloud bench;
    const platform::DatabaseReference stats =
        bench.Device().Database().Reference("Users/" + bench.Uid() + "/PlayerInfo");
    const nlohmann::json value = nlohmann::json::parse(
        R"({"Gold": 1250, "Gems": 40, "XP": 3200, "EquippedCar": 2, "Flags": ["A", "B", "C"]})");
    for (auto _ : state) {
        // The read is started only after the write has ended, so an iteration is two round trips
        // in sequence and never two at once.
        const bool written = BenchCloud::Wait(stats.SetValue(value)).IsCompleted();
        const platform::Task<platform::DataSnapshot> read = BenchCloud::Wait(stats.GetValue());
        if (!written || !read.IsCompleted()) {
            state.SkipWithError("the round trip failed");
            break;
        }
        benchmark::DoNotOptimize(read.Result().Value());
    }
}
BENCHMARK(CloudDatabaseWriteAndRead)->Unit(benchmark::kMicrosecond);

void HttpFormPostOfHundredFields(benchmark::State& state) {
    BenchCloud bench;
    bench.Server().RegisterFunction("SaveTransactions", [](const backend::FunctionCall& call) {
        return backend::FunctionReply{200, std::to_string(call.fields.All().size())};
    });
    // The token and 99 numbered fields make 100. The values are plain text here, unlike the
    // ready-encoded form in BackendBench, so the cost of encoding them is part of what is
    // measured.
    platform::HttpFields fields = {{"token", bench.Token()}};
    for (int i = 1; i < 100; ++i) {
        fields.emplace_back("field" + std::to_string(i), "value &=é" + std::to_string(i));
    }
    const std::string url = bench.Device().Hosts().functions + "/SaveTransactions";
    platform::HttpClient& http = bench.Device().Http();
    for (auto _ : state) {
        // A promise can be fulfilled only once, so each iteration needs a new one. Waiting on its
        // future holds back the next request until this one is answered.
        std::promise<platform::HttpResponse> reply;
        http.Send(platform::HttpRequest::FormPost(url, fields, std::chrono::seconds(60)),
                  [&reply](platform::HttpResponse response) { reply.set_value(std::move(response)); });
        const platform::HttpResponse response = reply.get_future().get();
        // A count of 100 also shows that the "&" and "=" inside the values were escaped on the way
        // out.
        if (response.statusCode != 200 || response.body != "100") {
            state.SkipWithError("the form post failed");
            break;
        }
    }
}
BENCHMARK(HttpFormPostOfHundredFields)->Unit(benchmark::kMicrosecond);

}  // namespace
