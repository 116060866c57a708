#pragma once
// The online library against the real local backend: the game pack's online settings, an engine on a
// fixed clock with the dispatcher, a device store and a data folder of the test's own, and the backend
// manager of the splash scene, which starts the backend in-process on a free loopback port and the
// real clients on it. Frames are paced by a millisecond of wall time, so that the backend's answers,
// which come on its own threads, meet the frames that wait for them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "online/manager/FirebaseManager.h"
#include "platform/cloud/CloudAuth.h"
#include "testkit/GameScene.h"
#include "testkit/TemporaryPreferences.h"

namespace online::testing {

using Brackwyn::OnlineManager::FirebaseManager;

class OnlineTest : public testkit::GameSceneTest {
protected:
    OnlineTest();
    ~OnlineTest() override;

    // A new object carrying the backend manager; it wakes (and claims the instance) at once.
    FirebaseManager& AddManager(const std::string& name = "FirebaseManager");
    // A manager that has initialised, signed in anonymously when asked.
    FirebaseManager& StartOnline(bool signIn = true);
    // Destroys the manager's object and lets the frame end, so that everything it held ends.
    void EndManager();

    // Runs paced frames until `done` holds after one; false when `maxFrames` ran out first.
    bool RunFramesUntil(const std::function<bool()>& done, int maxFrames = 2000);
    void RunFrames(int frames);

    // The signed-in player's id ("" when none) and a games-services credential for `playerId`.
    static std::string Uid();
    static platform::AuthCredential PlayGamesCredential(const std::string& playerId);

    // Log lines of a level, whole, in order.
    std::vector<std::string> Lines(engine::LogLevel level) const { return log_.Texts(level); }

    std::filesystem::path folder_;
    testkit::TemporaryPreferences preferences_{"online"};
    engine::LogCapture log_;
};

}  // namespace online::testing
