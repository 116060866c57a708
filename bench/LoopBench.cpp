// The game's loop as the headless run plays it, in-process on the pack's fixed frame with a fixed
// seed: the first scene, the first stage's wave match on the autopilot, left through the pause menu
// after a bound of game time, and the menu again. Simulated seconds against the wall clock for the
// match alone and for the whole loop, and how much of the match's pace the whole loop keeps.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "autoplay/Autopilot.h"
#include "bench/BenchPack.h"
#include "common/MainThreadDispatcher.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IGameStatics.h"
#include "menus/MenusContent.h"

namespace {

constexpr std::string_view kWaveScene = "GameScene";
constexpr std::string_view kMenuScene = "MainMenu";
constexpr std::uint32_t kSeed = 7;
constexpr double kMatchSeconds = 60.0;  // of the match's game time, before the autopilot leaves
constexpr double kLoopBoundSeconds = 300.0;

// Simulated and wall seconds, of the whole loop and of the frames a match ran in.
struct LoopSeconds {
    double loopSimulated = 0.0;
    double loopWall = 0.0;
    double matchSimulated = 0.0;
    double matchWall = 0.0;

    LoopSeconds& operator+=(const LoopSeconds& other) {
        loopSimulated += other.loopSimulated;
        loopWall += other.loopWall;
        matchSimulated += other.matchSimulated;
        matchWall += other.matchWall;
        return *this;
    }
};

// The pack with its types, loaded once for every loop.
class Pack {
public:
    Pack() {
        RegisterMenusContent(registry_);
        content_ = bench::LoadPackOrAbort(registry_, {});
    }
    const engine::Content& Content() const { return *content_; }

private:
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Content> content_;
};

int SceneIndex(std::string_view name) {
    engine::SceneLoader& scenes = engine::SceneLoader::Get();
    for (int index = 0; index < scenes.SceneCount(); ++index) {
        if (scenes.SceneName(index) == name) {
            return index;
        }
    }
    return -1;
}

// One loop on a new engine; false when it did not get back to the menu within its bound.
bool PlayLoop(const engine::Content& pack, LoopSeconds& seconds) {
    using Clock = std::chrono::steady_clock;
    const double frame = 1.0 / pack.Settings().TargetFrameRate();
    engine::Engine engine(std::make_unique<engine::FixedClock>(frame));
    pack.Settings().ApplyTo(engine);
    engine::Random::Seed(kSeed);
    IGameStatics::SeedGameplayRandom(kSeed);
    Brackwyn::Common::MainThreadDispatcher::Init();
    bool backAtTheMenu = false;
    bool matchSeen = false;
    engine::SceneLoader& scenes = engine::SceneLoader::Get();
    scenes.sceneLoaded.Add(std::function<void(engine::Scene&)>([&](engine::Scene& scene) {
        backAtTheMenu = backAtTheMenu || (matchSeen && scene.Name() == kMenuScene);
    }));
    const Clock::time_point start = Clock::now();
    scenes.LoadScene(0);
    Autopilot& autopilot = Autopilot::Start();
    scenes.LoadSceneAsync(SceneIndex(kWaveScene));
    bool asked = false;
    while (!backAtTheMenu && seconds.loopSimulated < kLoopBoundSeconds) {
        const bool inMatch = IGameManager::Instance() != nullptr;
        const Clock::time_point before = Clock::now();
        engine.Tick();
        seconds.loopSimulated += frame;
        if (inMatch) {
            matchSeen = true;
            seconds.matchSimulated += frame;
            seconds.matchWall += std::chrono::duration<double>(Clock::now() - before).count();
        }
        if (!asked && seconds.matchSimulated >= kMatchSeconds) {
            autopilot.LeaveMatch();
            asked = true;
        }
    }
    seconds.loopWall = std::chrono::duration<double>(Clock::now() - start).count();
    return backAtTheMenu;
}

void LoopFirstStage(benchmark::State& state) {
    static const Pack pack;
    LoopSeconds total;
    for (auto _ : state) {
        LoopSeconds loop;
        if (!PlayLoop(pack.Content(), loop)) {
            state.SkipWithError("the loop did not get back to the menu");
            return;
        }
        total += loop;
    }
    const double match = total.matchSimulated / total.matchWall;
    const double whole = total.loopSimulated / total.loopWall;
    state.counters["match_simulated_per_wall"] = match;
    state.counters["loop_simulated_per_wall"] = whole;
    state.counters["loop_over_match"] = whole / match;
}
BENCHMARK(LoopFirstStage)->Unit(benchmark::kMillisecond);

}  // namespace
