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
#include "app/GameLoop.h"
#include "app/ReturningPlayer.h"
#include "autoplay/Autopilot.h"
#include "common/MainThreadDispatcher.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/IStageRecords.h"
#include "menus/MenusContent.h"
#include "menus/startup/SplashScreen.h"
#include "online/manager/FirebaseManager.h"
#include "platform/prefs/Preferences.h"
#include "profile/service/ProfileStageRecords.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace {

constexpr double kScriptSeconds = 10.0;  // how long an input script plays when --seconds is not given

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

// The stages a player can choose, in stage order, as the game statics of the first scene list them
// (the pack's other stage assets, the tutorial's and the versus map's, are not chosen on the home
// screen).
std::vector<std::string> StageIDs(const engine::Content& content) {
    std::vector<std::string> ids;
    const std::vector<std::string>& scenes = content.Settings().Scenes();
    const engine::Template* first = scenes.empty() ? nullptr : content.FindScene(scenes.front());
    if (first == nullptr) {
        return ids;
    }
    for (const engine::TemplateNode& node : first->Nodes()) {
        for (const engine::TemplateComponent& component : node.components) {
            if (!component.type->IsA(typeid(IGameStatics))) {
                continue;
            }
            for (const engine::TemplateField& field : component.fields) {
                if (field.binding->Name() != "StageScriptables" || !field.value->is_array()) {
                    continue;
                }
                for (const nlohmann::json& entry : *field.value) {
                    const auto* stage = entry.is_string()
                                            ? content.FindAsset<StageScriptable>(entry.get<std::string>())
                                            : nullptr;
                    if (stage != nullptr) {
                        ids.push_back(stage->ID);
                    }
                }
            }
        }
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

// What the game keeps for the process, let go of when a run ends, so that the next run in the same
// process starts as a new process would: the start-up's gate, the local player, the transaction queue,
// the backend manager's start-up folders, the installed stage records.
class ProcessState {
public:
    ProcessState() = default;
    ~ProcessState() {
        IStageRecords::Install(nullptr);
        SplashScreen::FinishedSplashLoading = false;
        SplashScreen::_alreadyLoaded = false;
        VXH::VXHProfile::ForgetLocalPlayer();
        VXH::TransactionManager::Forget();
        Brackwyn::OnlineManager::FirebaseManager::Startup() = {};
    }
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;
};

}  // namespace

int GameRun::Play() {
    summary_ = {};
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
    std::unique_ptr<engine::ScriptedInputDevice> script;
    if (!options.input.empty()) {
        std::string error;
        script = engine::ScriptedInputDevice::Load(options.input, error);
        if (script == nullptr) {
            std::fprintf(stderr, "brackwyn: %s\n", error.c_str());
            return 2;
        }
    }
    // Declared before the engine, so that the folder goes after everything that writes to it.
    const DataFolder data(options.data);
    if (!data.Usable()) {
        std::fprintf(stderr, "brackwyn: no data folder could be made at '%s'\n", data.Path().c_str());
        return 1;
    }
    const ProcessState process;
    platform::Preferences::SetDevice(std::make_unique<platform::Preferences>(
        data.Path() / platform::Preferences::DefaultFile().filename()));
    Brackwyn::OnlineManager::FirebaseManager::Startup().dataFolder = data.Path();
    const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    summary_.seed = seed;
    summary_.stageID = *stage;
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
    // The gameplay and loot rolls are kept for the process; each run starts them afresh from its seed.
    engine::Random::Seed(seed);
    IGameStatics::SeedGameplayRandom(seed);
    IGameStatics::SeedLootRandom(seed ^ 0x9e3779b9u);
    Brackwyn::Common::MainThreadDispatcher::Init();
    VXH::ProfileStageRecords stageRecords;
    IStageRecords::Install(&stageRecords);
    if (!options.newPlayer) {
        const ReturningPlayer::Result player = ReturningPlayer::SetUp(ReturningPlayer::PackRecord());
        if (player.outcome == ReturningPlayer::Outcome::Failed) {
            std::fprintf(stderr, "brackwyn: %s\n", player.message.c_str());
            return 1;
        }
        engine::Log::Info("brackwyn: " + player.message);
    }
    if (engine::SceneLoader::Get().LoadScene(0) == nullptr) {
        std::fprintf(stderr, "brackwyn: the first scene of the build list could not be loaded\n");
        return 1;
    }
    if (script != nullptr) {
        // A script plays in place of the autopilot, for a span of time rather than the loop's steps.
        engine::InputSystem::Get().SetDevice(std::move(script));
        engine.RunFor(options.seconds.value_or(kScriptSeconds));
        engine::Log::Info("brackwyn: ran " + std::to_string(engine::Time::FrameCount()) + " frames");
        return 0;
    }
    Autopilot& autopilot = Autopilot::Start();
    autopilot.WantStage(*stage);
    GameLoop loop(engine, autopilot, options.newPlayer, options.seconds, summary_);
    const int code = loop.Play();
    if (code == 0) {
        std::fputs(summary_.ToString().c_str(), stdout);
    }
    return code;
}
