// The game's loop played in-process through GameRun, on the shipped content against the local
// backend on loopback, with a fixed seed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameRun.h"
#include "testkit/PackLoading.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 7;

RunOptions Options() {
    RunOptions options;
    options.content = testkit::SourcePath("content");
    options.seed = kSeed;
    return options;
}

// A copy of the shipped pack in a folder of the test's own, removed with it.
class PackCopy {
public:
    PackCopy() : root_(fs::path(::testing::TempDir()) / ("pack-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::copy(testkit::SourcePath("content"), root_, fs::copy_options::recursive);
    }
    ~PackCopy() { fs::remove_all(root_); }
    PackCopy(const PackCopy&) = delete;
    PackCopy& operator=(const PackCopy&) = delete;

    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

TEST(GameRunTest, GameDataTheGameCannotReadEndsTheRunInTheStartUpAtItsPrompt) {
    const PackCopy pack;
    const fs::path settings = pack.Root() / "backend" / "game_settings.json";
    nlohmann::json document = nlohmann::json::parse(std::ifstream(settings));
    document["v5"]["GameData"]["Globals"] = "not a record";
    std::ofstream(settings) << document.dump();

    RunOptions options = Options();
    options.content = pack.Root();
    GameRun run(options);
    ::testing::internal::CaptureStderr();
    const int code = run.Play();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(errors.find("brackwyn: the step 'start-up' did not finish within 45 s of simulated time; it "
                          "waited for the menu with the player signed in; the game shows a prompt"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("with the button \" try again\""), std::string::npos) << errors;
    EXPECT_LE(run.Summary().loop.simulated, 45.1);
}

}  // namespace
