#pragma once
// One run of the game: loads the content pack, applies its settings, loads the first scene and runs
// headless with a fixed frame length unless real time is asked for; a headless run plays as a guest.

#include "app/RunOptions.h"
#include "app/RunSummary.h"

class GameRun {
public:
    explicit GameRun(RunOptions options) : options_(std::move(options)) {}

    // Plays the run to its end. Gives the process's exit code: 0 when it ran, 1 when it could not
    // (broken content, no data folder, no first scene), 2 for a usage error.
    int Play();

    // What the last Play() came to; stays readable after it.
    const RunSummary& Summary() const { return summary_; }

private:
    RunOptions options_;
    RunSummary summary_;
};
