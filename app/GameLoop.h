#pragma once
// Plays the game's loop (app/LoopSteps.h) frame by frame on a running engine whose first scene is
// loaded, filling the run's summary: each step until it finishes, within its bound of simulated time;
// a progress line on standard error every 5 s of wall time.

#include <chrono>
#include <optional>

#include "app/LoopSteps.h"
#include "app/RunSummary.h"

class Autopilot;

namespace engine {
class Engine;
}

class GameLoop {
public:
    // `stopAt`: simulated seconds of the run after which `autopilot` leaves the match through its
    // pause menu, or the run stops where it is before the match; none for a run to its end.
    GameLoop(engine::Engine& engine, Autopilot& autopilot, bool newPlayer, std::optional<double> stopAt,
             RunSummary& summary)
        : engine_(engine), autopilot_(autopilot), newPlayer_(newPlayer), stopAt_(stopAt), summary_(summary) {}

    // 0 once the loop has run to its end, or to the time bound; 1, with a line naming the step and what
    // it waited for, when a step did not finish within its bound.
    int Play();

private:
    enum class Outcome { Finished, RanOut, Stopped, Leaving };

    int PlaySteps();
    Outcome RunStep(const LoopStep& step);
    // What a step takes note of each frame, and once it is over.
    void Observe(const LoopStep& step);
    // The match's waves and result, while its wave rules are there.
    void ConcludeMatch(RunSummary::Result result);
    // What the backend stored, and where the local profile differs from it.
    void ReadStoredProfile();
    // Names the step on standard error; gives the exit code of a step that ran out.
    static int RanOut(const LoopStep& step);
    void ReportProgress(const LoopStep& step);

    engine::Engine& engine_;
    Autopilot& autopilot_;
    bool newPlayer_;
    std::optional<double> stopAt_;
    RunSummary& summary_;
    std::chrono::steady_clock::time_point start_;
    double nextProgress_ = 0.0;  // the wall second of the loop's next progress line
};
