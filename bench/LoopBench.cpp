// The game's loop as the headless run plays it, in-process through GameRun with a fixed seed on the
// first stage: the start-up with the local backend, the home screen, the wave match on the autopilot,
// the way back to the menu and the run applied. Simulated seconds against the wall clock for the
// match alone and for the whole loop, and how much of the match's pace the whole loop keeps.
//
// The match is played to its game over, as the game plays it; the seed's lasts about 360 s of game
// time, so that one iteration is one whole loop of a length a player meets.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/GameRun.h"
#include "app/RunOptions.h"
#include "app/RunSummary.h"

namespace {

constexpr std::uint32_t kSeed = 7;

RunOptions Options() {
    RunOptions options;
    options.content = BRACKWYN_SOURCE_DIR "/content";
    options.seed = kSeed;
    return options;
}

void LoopFirstStage(benchmark::State& state) {
    RunSummary::Times loop;
    RunSummary::Times match;
    for (auto _ : state) {
        GameRun run(Options());
        if (run.Play() != 0) {
            state.SkipWithError("the loop did not finish; its standard error names the step");
            return;
        }
        loop.simulated += run.Summary().loop.simulated;
        loop.wall += run.Summary().loop.wall;
        match.simulated += run.Summary().match.simulated;
        match.wall += run.Summary().match.wall;
    }
    state.counters["match_simulated_per_wall"] = match.Ratio();
    state.counters["loop_simulated_per_wall"] = loop.Ratio();
    state.counters["loop_over_match"] = match.Ratio() > 0.0 ? loop.Ratio() / match.Ratio() : 0.0;
}
BENCHMARK(LoopFirstStage)->Unit(benchmark::kMillisecond);

}  // namespace
