// The game executable. Loads the content pack, applies its settings, loads the first scene and runs
// headless with a fixed frame length unless --realtime is given; a headless run plays as a guest.
//
//   brackwyn [--seconds N] [--realtime] [--content DIR] [--input FILE] [--autoplay]
//
// The content pack is the folder "content" next to the executable unless --content names another.
// --input plays a script of what a player does, frame by frame (engine/input/ScriptedInputDevice.h);
// a script that cannot be read stops the game before it starts. --autoplay goes from the first scene
// straight to the wave scene and lets the autopilot play its stage.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "autoplay/Autopilot.h"
#include "common/MainThreadDispatcher.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"
#include "menus/MenusContent.h"
#include "online/auth/Authentication.h"
#include "online/manager/FirebaseManager.h"
#include "profile/service/ProfileStageRecords.h"

namespace {

struct Options {
    double seconds = 10.0;
    bool realtime = false;
    std::filesystem::path content;
    std::filesystem::path input;  // a script of the player's input; none when empty
    bool autoplay = false;        // the autopilot plays a wave-mode stage
};

std::filesystem::path PackNextToExecutable() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("content") : executable.parent_path() / "content";
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--realtime") {
            options.realtime = true;
        } else if (argument == "--autoplay") {
            options.autoplay = true;
        } else if (argument == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            options.seconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || options.seconds < 0.0) {
                std::fprintf(stderr, "brackwyn: --seconds needs a number of seconds, not '%s'\n", argv[i]);
                return false;
            }
        } else if (argument == "--content" && i + 1 < argc) {
            options.content = argv[++i];
        } else if (argument == "--input" && i + 1 < argc) {
            options.input = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: brackwyn [--seconds N] [--realtime] [--content DIR] [--input FILE] [--autoplay]\n");
            return false;
        }
    }
    if (options.content.empty()) {
        options.content = PackNextToExecutable();
    }
    return true;
}

std::unique_ptr<engine::Content> LoadContent(const std::filesystem::path& root,
                                             const engine::TypeRegistry& registry) {
    std::vector<engine::ContentError> errors;
    std::unique_ptr<engine::Content> content = engine::Content::Load(root, registry, errors);
    if (content == nullptr) {
        std::fprintf(stderr, "brackwyn: the content in %s is broken, so the game does not start:\n",
                     root.c_str());
        for (const engine::ContentError& error : errors) {
            std::fprintf(stderr, "  %s\n", error.ToString().c_str());
        }
    }
    return content;
}

// Nobody is there to answer the name prompt of a headless run, so it plays as a guest on the embedded
// backend: once the backend manager is up, the player signs in, and the start-up goes on to the menu.
// Gives the game seconds it took.
double SignInAGuestOnceOnline(engine::Engine& engine, double seconds, double frameSeconds) {
    using Brackwyn::OnlineManager::FirebaseManager;
    double ran = 0.0;
    const auto online = [] {
        const FirebaseManager* manager = FirebaseManager::Instance();
        return manager != nullptr && manager->IsInitialized();
    };
    while (ran < seconds && !online()) {
        engine.Tick();
        ran += frameSeconds;
    }
    if (online() && !Brackwyn::Authentication::Authentication::IsAuthenticated()) {
        Brackwyn::Authentication::Authentication::AnonymousAuthentication(nullptr, nullptr);
    }
    return ran;
}

constexpr std::string_view kWaveScene = "GameScene";

// The autopilot, and the wave scene loaded once the first scene has set the game up.
bool StartAutoplay() {
    engine::SceneLoader& scenes = engine::SceneLoader::Get();
    for (int index = 0; index < scenes.SceneCount(); ++index) {
        if (scenes.SceneName(index) == kWaveScene) {
            Autopilot::Start();
            scenes.LoadSceneAsync(index);
            return true;
        }
    }
    std::fprintf(stderr, "brackwyn: the build list has no scene %s to autoplay\n",
                 std::string(kWaveScene).c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 2;
    }
    // The top library's registration brings every library's types along.
    engine::TypeRegistry registry;
    RegisterMenusContent(registry);
    // The content outlives the engine: components hold its assets.
    const std::unique_ptr<engine::Content> content = LoadContent(options.content, registry);
    if (content == nullptr) {
        return 1;
    }
    const engine::ContentSettings& settings = content->Settings();
    std::unique_ptr<engine::Clock> clock;
    if (options.realtime) {
        clock = std::make_unique<engine::RealClock>(settings.TargetFrameRate());
    } else {
        clock = std::make_unique<engine::FixedClock>(1.0 / settings.TargetFrameRate());
    }
    engine::Engine engine(std::move(clock));
    settings.ApplyTo(engine);
    if (!options.input.empty()) {
        std::string error;
        std::unique_ptr<engine::ScriptedInputDevice> script =
            engine::ScriptedInputDevice::Load(options.input, error);
        if (script == nullptr) {
            std::fprintf(stderr, "brackwyn: %s\n", error.c_str());
            return 2;
        }
        engine::InputSystem::Get().SetDevice(std::move(script));
    }
    Brackwyn::Common::MainThreadDispatcher::Init();
    VXH::ProfileStageRecords stageRecords;
    IStageRecords::Install(&stageRecords);
    if (engine::SceneLoader::Get().LoadScene(0) == nullptr) {
        std::fprintf(stderr, "brackwyn: the first scene of the build list could not be loaded\n");
        return 1;
    }
    double seconds = options.seconds;
    if (!options.realtime) {
        seconds -= SignInAGuestOnceOnline(engine, seconds, 1.0 / settings.TargetFrameRate());
    }
    if (options.autoplay && !StartAutoplay()) {
        return 1;
    }
    engine.RunFor(seconds);
    engine::Log::Info("brackwyn: ran " + std::to_string(engine::Time::FrameCount()) + " frames");
    return 0;
}
