#include "app/GameRun.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "autoplay/Autopilot.h"
#include "common/MainThreadDispatcher.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"
#include "interfaces/modes/StageScriptable.h"
#include "menus/MenusContent.h"
#include "online/auth/Authentication.h"
#include "online/manager/FirebaseManager.h"
#include "platform/prefs/Preferences.h"
#include "profile/service/ProfileStageRecords.h"
#include "profile/service/VXHProfile.h"

namespace {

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

// The stages of the pack in stage order, as the game statics of the splash scene list them.
std::vector<std::string> StageIDs(const engine::Content& content) {
    std::vector<std::string> ids;
    for (const StageScriptable* stage : content.AssetsOfType<StageScriptable>()) {
        ids.push_back(stage->ID);
    }
    return ids;
}

// Gives the stage the runs go to; none, with the list of stages, for an id the pack lacks.
std::optional<std::string> ChooseStage(const engine::Content& content, const std::string& wanted) {
    const std::vector<std::string> ids = StageIDs(content);
    if (wanted.empty() && !ids.empty()) {
        return ids.front();
    }
    if (std::find(ids.begin(), ids.end(), wanted) != ids.end()) {
        return wanted;
    }
    std::string list;
    for (const std::string& id : ids) {
        list += (list.empty() ? "" : ", ") + id;
    }
    std::fprintf(stderr, "brackwyn: there is no stage '%s'; the stages are: %s\n%s", wanted.c_str(),
                 list.c_str(), RunOptions::Usage());
    return std::nullopt;
}

// Each profile that loads goes to the chosen stage where it has that stage unlocked; one that has not
// stays where it was, and the log says so.
void SendRunsTo(const std::string& stage) {
    VXH::VXHProfile::PlayerStatsUpdated.Add([stage] {
        VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer();
        if (player == nullptr || player->ProfileStats.SelectedStageID == stage) {
            return;
        }
        if (player->ProfileStats.IsStageUnlocked(stage)) {
            player->ProfileStats.SelectedStageID = stage;
        } else {
            engine::Log::Warning("brackwyn: the player has not unlocked " + stage + "; the runs stay on " +
                                 player->ProfileStats.SelectedStageID);
        }
    });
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

int GameRun::Play() {
    const RunOptions& options = options_;
    // The top library's registration brings every library's types along.
    engine::TypeRegistry registry;
    RegisterMenusContent(registry);
    // The content outlives the engine: components hold its assets.
    const std::unique_ptr<engine::Content> content = LoadContent(options.content, registry);
    if (content == nullptr) {
        return 1;
    }
    const std::optional<std::string> stage = ChooseStage(*content, options.stage);
    if (!stage) {
        return 2;
    }
    // Declared before the engine, so that the folder goes after everything that writes to it.
    const DataFolder data(options.data);
    if (!data.Usable()) {
        std::fprintf(stderr, "brackwyn: no data folder could be made at '%s'\n", data.Path().c_str());
        return 1;
    }
    platform::Preferences::SetDevice(std::make_unique<platform::Preferences>(
        data.Path() / platform::Preferences::DefaultFile().filename()));
    Brackwyn::OnlineManager::FirebaseManager::Startup().dataFolder = data.Path();
    const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    std::fprintf(stderr, "brackwyn: seed %u\n", seed);
    const engine::ContentSettings& settings = content->Settings();
    std::unique_ptr<engine::Clock> clock;
    if (options.realtime) {
        clock = std::make_unique<engine::RealClock>(settings.TargetFrameRate());
    } else {
        clock = std::make_unique<engine::FixedClock>(1.0 / settings.TargetFrameRate());
    }
    engine::Engine engine(std::move(clock));
    settings.ApplyTo(engine);
    engine::Random::Seed(seed);
    SendRunsTo(*stage);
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
