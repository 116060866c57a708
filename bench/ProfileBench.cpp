// One economy change recorded in the transaction queue, which writes the whole queue to the device
// store before the call returns, with 10 and with 300 transactions already queued: the queue is
// emptied after every successful send, but a player offline for a long session piles them up.
// Headline: DurableAppend/300 / DurableAppend/10.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/crypto/Crypto.h"
#include "platform/prefs/Preferences.h"
#include "profile/transactions/TransactionManager.h"

namespace {

using VXH::TransactionManager;

void DurableAppend(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("profile-bench-" + platform::Crypto::ToHex(platform::Crypto::RandomBytes(8)));
    std::filesystem::create_directories(folder);
    platform::Preferences::SetDevice(std::make_unique<platform::Preferences>(folder / "preferences.db"));
    TransactionManager::Forget();
    TransactionManager& queue = TransactionManager::Instance();
    for (int i = 0; i < state.range(0); ++i) {
        queue.UpgradeCar({"LaraCar", 50 + i, 3, i});
    }
    for (auto _ : state) {
        queue.UpdateMissionTracker({"Collect_Gold", 3, 8});
        state.PauseTiming();
        queue.Transactions.pop_back();
        state.ResumeTiming();
    }
    TransactionManager::Forget();
    platform::Preferences::SetDevice(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(DurableAppend)->Arg(10)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
