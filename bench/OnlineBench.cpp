// One read of the signed-in player's record through the game's database client, with its whole gate
// (client and player checks, the connectivity probe of the database host, the dispatcher's hand-over
// to the main thread, frames ticking meanwhile), beside the same read made bare on the platform's
// database client. Both run against the in-process local backend the backend manager starts.
// Headline: GatedRead / BareRead.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "common/MainThreadDispatcher.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "online/OnlineContent.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/database/FirebaseDatabaseClient.h"
#include "online/manager/FirebaseManager.h"
#include "platform/cloud/ServiceSettings.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/Preferences.h"

namespace {

using Brackwyn::OnlineManager::FirebaseDatabaseClient;
using Brackwyn::OnlineManager::FirebaseManager;

// The online layer started as the splash scene starts it, with a signed-in player whose record holds
// a typical stats object; in a fresh folder removed again afterwards.
class BenchOnline {
public:
    BenchOnline()
        : folder_(std::filesystem::temp_directory_path() /
                  ("online-bench-" + platform::Crypto::ToHex(platform::Crypto::RandomBytes(8)))) {
        RegisterOnlineContent(registry_);
        std::vector<engine::ContentError> errors;
        engine::LoadOptions options;
        options.folders = {"resources"};
        content_ = engine::Content::Load(std::filesystem::path(BRACKWYN_SOURCE_DIR) / "content", registry_,
                                         errors, options);
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(1.0 / 30.0));
        platform::Preferences::SetDevice(std::make_unique<platform::Preferences>(folder_ / "preferences.db"));
        FirebaseManager::Startup().servicesFile =
            platform::ServiceSettings::DefaultFile(std::filesystem::path(BRACKWYN_SOURCE_DIR) / "content");
        FirebaseManager::Startup().dataFolder = folder_;
        Brackwyn::Common::MainThreadDispatcher::Init();
        manager_ = &engine::SceneObject::Create("FirebaseManager").AddComponent<FirebaseManager>();
        TickUntil([this] { return manager_->IsInitialized(); });
        bool signedIn = false;
        Brackwyn::Authentication::FirebaseAuthClient::Instance().SignInAnonymously(
            [&signedIn] { signedIn = true; }, nullptr);
        TickUntil([&signedIn] { return signedIn; });
        location_ = "Users/" + FirebaseManager::CurrentUser()->UserId() + "/PlayerInfo";
        bool stored = false;
        FirebaseDatabaseClient::SetValue(
            location_,
            nlohmann::json::parse(
                R"({"Gold": 1250, "Gems": 40, "XP": 3200, "EquippedCar": 2, "Flags": ["A", "B"]})"),
            [&stored] { stored = true; }, nullptr, true);
        TickUntil([&stored] { return stored; });
    }
    ~BenchOnline() {
        engine_.reset();
        platform::Preferences::SetDevice(nullptr);
        FirebaseManager::Startup() = {};
        std::filesystem::remove_all(folder_);
    }

    // Ticks frames as fast as they run until `done` holds; false after a generous bound.
    bool TickUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 10000000 && !done(); ++frame) {
            engine_->Tick();
        }
        return done();
    }

    platform::CloudDatabase& Database() { return *manager_->FirebaseDatabaseDI(); }
    const std::string& Location() const { return location_; }

private:
    engine::LogCapture quiet_;
    std::filesystem::path folder_;
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;
    FirebaseManager* manager_ = nullptr;
    std::string location_;
};

void BareRead(benchmark::State& state) {
    BenchOnline bench;
    const platform::DatabaseReference stats = bench.Database().Reference(bench.Location());
    for (auto _ : state) {
        std::promise<bool> read;
        stats.GetValue().ContinueWith([&read](const platform::Task<platform::DataSnapshot>& task) {
            read.set_value(task.IsCompleted() && task.Result().Exists());
        });
        if (!read.get_future().get()) {
            state.SkipWithError("the read failed");
            break;
        }
    }
}
BENCHMARK(BareRead)->Unit(benchmark::kMicrosecond);

void GatedRead(benchmark::State& state) {
    BenchOnline bench;
    for (auto _ : state) {
        std::string raw;
        bool failed = false;
        FirebaseDatabaseClient::GetRawDataFromLocation(
            bench.Location(), [&raw](const std::string& text) { raw = text; }, [&failed] { failed = true; },
            false, true);
        if (!bench.TickUntil([&] { return failed || !raw.empty(); }) || failed) {
            state.SkipWithError("the read failed");
            break;
        }
    }
}
BENCHMARK(GatedRead)->Unit(benchmark::kMicrosecond);

}  // namespace
