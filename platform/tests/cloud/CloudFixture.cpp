/*
 * Gives each cloud test a private world: a temporary folder, a clock moved by hand, a real backend
 * and any number of client devices. Backend and devices read the same clock and take their keys
 * and secrets from the same settings, so signatures and expiry times agree. Work posted to the
 * main thread waits in a locked queue until a test drains or drops it. The backend has to be
 * started before a device connects, and it may be replaced while the folder keeps its data.
 */
#include "CloudFixture.h"

#include <unistd.h>

#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/crypto/SignedToken.h"

namespace platform {

namespace fs = std::filesystem;

// Process id and test name keep tests running side by side apart; leftovers under the same name
// are cleared first.
CloudFixture::CloudFixture()
    : folder_(fs::path(::testing::TempDir()) /
              ("cloud-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
      clock_(std::make_shared<std::atomic<std::int64_t>>(1767225600000)) {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "content");
    std::ofstream(folder_ / "content" / "remote_config.json")
        << R"({"entries": {"ShowAds": "TRUE", "ThresholdBeforeAdIsShown": "3", "TutorialType": "1"}})";
    std::ofstream(folder_ / "content" / "game_settings.json")
        << R"({"v5": {"GameData": {"State": "stamp-1", "XPBase": 80}}})";
    MainThread::SetPoster([this](std::function<void()> action) {
        std::lock_guard lock(mainMutex_);
        mainQueue_.push_back(std::move(action));
    });
}

// The poster points at this fixture, so it is unset first. The backend stops before its files are
// deleted.
CloudFixture::~CloudFixture() {
    MainThread::SetPoster(nullptr);
    backend_.reset();
    fs::remove_all(folder_);
}

void CloudFixture::StartBackend(int port) {
    backend::BackendSettings settings;
    settings.port = port;
    settings.dataFolder = folder_ / "backend";
    settings.contentFolder = folder_ / "content";
    settings.passwordIterations = 1000;
    const ServiceSettings client = Settings();
    settings.apiKey = client.apiKey;
    settings.projectId = client.projectId;
    settings.analyticsSecret = client.analyticsApiSecret;
    settings.providerSecret = client.signInStandInSecret;
    // Holds its own share of the clock, so it stays valid however long the backend keeps it.
    backend_ = std::make_unique<backend::Backend>(settings, [clock = clock_] { return clock->load(); });
    port_ = backend_->Port();
}

ServiceSettings CloudFixture::Settings() {
    std::optional<ServiceSettings> settings =
        ServiceSettings::Load(ServiceSettings::DefaultFile(fs::path(BRACKWYN_SOURCE_DIR) / "content"));
    EXPECT_TRUE(settings.has_value());
    return settings.value_or(ServiceSettings{});
}

// The name chooses the folder, so asking for the same name again acts as a restart of that device.
std::unique_ptr<CloudServices> CloudFixture::DeviceAt(const std::string& name, const std::string& origin) {
    CloudServicesOptions options;
    options.dataFolder = folder_ / "devices" / name;
    options.clock = [clock = clock_] { return clock->load(); };
    // A listener whose server went away is back within a few frames' worth of wall time, not a second.
    options.database.firstListenerRetry = std::chrono::milliseconds(20);
    return std::make_unique<CloudServices>(Settings(), origin, options);
}

// Valid for ten minutes of test time, by the clock the backend checks with.
std::string CloudFixture::ServerAuthCode(const std::string& playerId) const {
    return SignedToken::Sign({{"iss", "playgames.google.com"},
                              {"sub", playerId},
                              {"name", "Player " + playerId},
                              {"exp", NowSeconds() + 600}},
                             AsBytes(Settings().signInStandInSecret));
}

// Measures real time, not the test clock. The condition is tried before the limit, so it is
// checked at least once.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void CloudFixture::DrainMainThread() {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(mainMutex_);
            if (mainQueue_.empty()) {
                return;
            }
            action = std::move(mainQueue_.front());
            mainQueue_.pop_front();
        }
        // Run without the lock, because an action may post another; that one is run by the same
        // loop.
        action();
    }
}

void CloudFixture::DropMainThreadWork() {
    // Destroyed outside the lock: what the work holds may post again as it goes.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mainMutex_);
        dropped.swap(mainQueue_);
    }
}

}  // namespace platform
