// The local backend on loopback: a database write followed by a read of the same place, and a form
// POST of 100 fields to a cloud function, each over one kept-alive connection.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>

#include "backend/Backend.h"
#include "engine/core/Log.h"
#include "platform/crypto/Crypto.h"

namespace {

// A backend in a fresh data folder with one signed-up user, removed again afterwards.
class BenchBackend {
public:
    BenchBackend()
        : folder_(std::filesystem::temp_directory_path() /
                  ("backend-bench-" + platform::Crypto::ToHex(platform::Crypto::RandomBytes(8)))),
          backend_(Settings(folder_)),
          client_(backend_.Origin()) {
        const httplib::Result signUp =
            client_.Post("/identitytoolkit/v1/accounts:signUp?key=" + backend_.Settings().apiKey, "{}",
                         "application/json");
        const nlohmann::json user = nlohmann::json::parse(signUp->body);
        uid_ = user["localId"];
        token_ = user["idToken"];
    }
    ~BenchBackend() { std::filesystem::remove_all(folder_); }

    backend::Backend& Server() { return backend_; }
    httplib::Client& Client() { return client_; }
    const std::string& Uid() const { return uid_; }
    const std::string& Token() const { return token_; }

private:
    static backend::BackendSettings Settings(const std::filesystem::path& folder) {
        backend::BackendSettings settings;
        settings.dataFolder = folder;
        return settings;
    }

    engine::LogCapture quiet_;
    std::filesystem::path folder_;
    backend::Backend backend_;
    httplib::Client client_;
    std::string uid_;
    std::string token_;
};

void DatabaseWriteAndRead(benchmark::State& state) {
    BenchBackend bench;
    const std::string target = "/Users/" + bench.Uid() + "/ProfileStats.json?auth=" + bench.Token();
    const std::string stats =
        R"({"Gold": 1250, "Gems": 40, "XP": 3200, "EquippedCar": 2, "Flags": ["A", "B", "C"]})";
    for (auto _ : state) {
        const httplib::Result written = bench.Client().Put(target, stats, "application/json");
        const httplib::Result read = bench.Client().Get(target);
        if (!written || written->status != 200 || !read || read->status != 200) {
            state.SkipWithError("the round trip failed");
            break;
        }
        benchmark::DoNotOptimize(read->body);
    }
}
BENCHMARK(DatabaseWriteAndRead)->Unit(benchmark::kMicrosecond);

void FormPostOfHundredFields(benchmark::State& state) {
    BenchBackend bench;
    bench.Server().RegisterFunction("SaveTransactions", [](const backend::FunctionCall& call) {
        return backend::FunctionReply{200, std::to_string(call.fields.All().size())};
    });
    std::string form = "token=" + bench.Token();
    for (int i = 1; i < 100; ++i) {
        form += "&field" + std::to_string(i) + "=" + "value%20%26%3D%C3%A9" + std::to_string(i);
    }
    for (auto _ : state) {
        const httplib::Result reply =
            bench.Client().Post("/functions/SaveTransactions", form, "application/x-www-form-urlencoded");
        if (!reply || reply->status != 200 || reply->body != "100") {
            state.SkipWithError("the form post failed");
            break;
        }
    }
}
BENCHMARK(FormPostOfHundredFields)->Unit(benchmark::kMicrosecond);

}  // namespace
