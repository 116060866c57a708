// The local backend on loopback: a database write followed by a read of the same place, a form POST
// of 100 fields to a cloud function, and 100 queued transactions sent as one batch beside the same
// sent one at a time, each over one kept-alive connection.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "backend/Backend.h"
#include "engine/core/Log.h"
#include "platform/crypto/Crypto.h"

namespace {

// A backend in a fresh data folder with one signed-up user, removed again afterwards.
class BenchBackend {
public:
    // The random suffix gives each instance its own folder, so benchmarks run one after another or
    // side by side do not share data. The client is built last because it needs the origin of the
    // running backend.
    BenchBackend()
        : folder_(std::filesystem::temp_directory_path() /
                  ("backend-bench-" + platform::Crypto::ToHex(platform::Crypto::RandomBytes(8)))),
          backend_(Settings(folder_)),
          client_(backend_.Origin()) {
        // Signs up with the backend's own key. The reply's "localId" becomes part of the database
        // paths and its "idToken" goes with every later request.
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
    // Static because it runs in the initializer list, while the object is still being built. Only
    // the data folder is temporary; the content folder is the one in the source tree.
    static backend::BackendSettings Settings(const std::filesystem::path& folder) {
        backend::BackendSettings settings;
        settings.dataFolder = folder;
        settings.contentFolder = std::filesystem::path(BRACKWYN_SOURCE_DIR) / "content" / "backend";
        return settings;
    }

    // The order of these members matters, as they are built from top to bottom and destroyed in
    // reverse: the log capture is in place before the backend starts and outlasts it, the folder
    // path exists before the backend's settings use it, and the client goes before its server.
    engine::LogCapture quiet_;
    std::filesystem::path folder_;
    backend::Backend backend_;
    httplib::Client client_;
    std::string uid_;
    std::string token_;
};

void DatabaseWriteAndRead(benchmark::State& state) {
    BenchBackend bench;
    // The path and the value are built once, outside the loop, so an iteration times just the two
    // requests. The token travels as the "auth" query parameter.
    const std::string target = "/Users/" + bench.Uid() + "/PlayerInfo.json?auth=" + bench.Token();
    const std::string stats =
        R"({"Gold": 1250, "Gems": 40, "XP": 3200, "EquippedCar": 2, "Flags": ["A", "B", "C"]})";
    for (auto _ : state) {
        const httplib::Result written = bench.Client().Put(target, stats, "application/json");
        const httplib::Result read = bench.Client().Get(target);
        // A result is false when no response arrived at all, so it is tested before its status is
        // read.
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
    // This handler only counts the decoded fields, so the benchmark times the transport, the form
    // parsing and the dispatch rather than any transaction work.
    bench.Server().RegisterFunction("SaveTransactions", [](const backend::FunctionCall& call) {
        return backend::FunctionReply{200, std::to_string(call.fields.All().size())};
    });
    std::string form = "token=" + bench.Token();
    // Counting from 1 to 99 gives 99 fields, and the token makes 100. Each value decodes to " &=é"
    // and its number, so the parser has to handle escaped separators and a two-byte character in
    // every one.
    for (int i = 1; i < 100; ++i) {
        form += "&field" + std::to_string(i) + "=" + "value%20%26%3D%C3%A9" + std::to_string(i);
    }
    for (auto _ : state) {
        const httplib::Result reply =
            bench.Client().Post("/functions/SaveTransactions", form, "application/x-www-form-urlencoded");
        // The body must be "100": had an escaped "&" been taken for a separator, the count would
        // be higher and the run would stop.
        if (!reply || reply->status != 200 || reply->body != "100") {
            state.SkipWithError("the form post failed");
            break;
        }
    }
}
BENCHMARK(FormPostOfHundredFields)->Unit(benchmark::kMicrosecond);

// A player whose one active mission counts up with every transaction, so that each is a real change.
class TrackerQueue {
public:
    // Seeding puts the stored tracker at 0, where `tracker_` also starts. A second queue on the
    // same bench would set the profile back under the first one and leave that one's old values
    // wrong.
    explicit TrackerQueue(BenchBackend& bench) : bench_(bench) {
        const nlohmann::json profile = {{"Gold", 500},
                                        {"Missions",
                                         {{"ActiveSetIndex", 0},
                                          {"Round", 1},
                                          {"ActiveMissions",
                                           {{{"ID", "Collect_Gold"},
                                             {"IsSkipped", false},
                                             {"Claimed", false},
                                             {"Tracker", 0},
                                             {"Target", 250}}}},
                                          {"CurrentSets", nlohmann::json::array()},
                                          {"SkipMultiplier", 1}}}};
        bench_.Server().Seed("Users/" + bench_.Uid() + "/ProfileStats", profile);
    }

    // Sends the next `count` tracker steps in one request; true when all were applied.
    bool Send(int count) {
        nlohmann::json transactions = nlohmann::json::array();
        // The tracker goes on across calls, so values and IDs never repeat within a queue. After a
        // first Send(100), the next call opens with old value 100, new value 101 and ID "t100".
        // Each old value is the new value of the step before it, so the array has to stay in this
        // order.
        for (int i = 0; i < count; ++i, ++tracker_) {
            const nlohmann::json body = {
                {"ID", "Collect_Gold"}, {"OldValue", tracker_}, {"NewValue", tracker_ + 1}};
            transactions.push_back({{"Type", 10},
                                    {"Time", {{"value", 0}}},
                                    {"Body", body.dump()},
                                    {"Version", "v5"},
                                    {"ID", "t" + std::to_string(tracker_)}});
        }
        const nlohmann::json queue = {{"Transactions", transactions}};
        // The queue is JSON full of quotes and braces, so it is percent-encoded before it goes
        // into the form.
        const std::string form = "token=" + bench_.Token() + "&gameSettingsVersion=v5&transactionManager=" +
                                 httplib::detail::encode_query_param(queue.dump());
        const httplib::Result reply =
            bench_.Client().Post("/functions/SaveTransactions", form, "application/x-www-form-urlencoded");
        // Status 200 is not enough, since a reply can also carry refused transactions. The applied
        // IDs are counted, so 99 out of 100 is a failure.
        return reply && reply->status == 200 &&
               nlohmann::json::parse(reply->body, nullptr, false)["applied"].size() ==
                   static_cast<std::size_t>(count);
    }

private:
    BenchBackend& bench_;
    // Mirrors the tracker in the stored profile. It moves on even when a send fails, after which
    // the old values may no longer match, so callers stop at the first false.
    int tracker_ = 0;
};

// One iteration is one request carrying 100 transactions; the sign-up and the seeding stay outside
// the timing.
void SaveTransactionsBatchOf100(benchmark::State& state) {
    BenchBackend bench;
    TrackerQueue queue(bench);
    for (auto _ : state) {
        if (!queue.Send(100)) {
            state.SkipWithError("the batch was not applied");
            break;
        }
    }
}
BENCHMARK(SaveTransactionsBatchOf100)->Unit(benchmark::kMillisecond);

// One iteration is 100 requests of one transaction each, the same work as one iteration of the
// batch, so the two times can be compared directly.
void SaveTransactions100OneByOne(benchmark::State& state) {
    BenchBackend bench;
    TrackerQueue queue(bench);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            if (!queue.Send(1)) {
                state.SkipWithError("a transaction was not applied");
                // Returns because a break would leave only the inner loop.
                return;
            }
        }
    }
}
BENCHMARK(SaveTransactions100OneByOne)->Unit(benchmark::kMillisecond);

}  // namespace
