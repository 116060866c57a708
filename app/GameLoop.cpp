/*
 * Drives the engine tick by tick through an ordered list of steps and turns the outcomes into an
 * exit code and summary fields. Play() takes the start values and totals around PlaySteps(), which
 * hands each step to RunStep() and acts on what it returns. The stored profile is read once the
 * run is applied or the match has been left. The summary belongs to the caller and is filled along
 * the way, so a run that fails keeps what was noted until then.
 */
#include "app/GameLoop.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/StoredProfile.h"
#include "autoplay/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameHold.h"
#include "engine/core/Time.h"
#include "interfaces/modes/IWaveManager.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kProgressSeconds = 5.0;
constexpr int kReadFrames = 300;  // frames the stored profile's read may take

double Simulated() {
    return engine::Time::UnscaledTimeExact();
}

double WallSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int GameLoop::Play() {
    start_ = Clock::now();
    const double simulatedStart = Simulated();
    // The counter is not reset here, so the run's share is the difference: 3 before and 5 after
    // gives 2.
    const std::uint64_t holdsRunOut = engine::FrameHold::WaitsRunOut();
    nextProgress_ = kProgressSeconds;
    const int code = PlaySteps();
    summary_.loop = {Simulated() - simulatedStart, WallSince(start_)};
    summary_.frameHoldsRunOut = static_cast<int>(engine::FrameHold::WaitsRunOut() - holdsRunOut);
    return code;
}

int GameLoop::PlaySteps() {
    for (const LoopStep& step : LoopStep::Of(newPlayer_)) {
        const double stepSimulated = Simulated();
        const Clock::time_point stepStart = Clock::now();
        const Outcome outcome = RunStep(step);
        // Timed before the outcome is acted on, so a match that ran out or is being left gets its
        // length too, without the time the leaving takes.
        if (step.kind == LoopStep::Kind::Match) {
            summary_.match = {Simulated() - stepSimulated, WallSince(stepStart)};
        }
        switch (outcome) {
            case Outcome::RanOut:
                return RanOut(step);
            case Outcome::Stopped:
                summary_.result = RunSummary::Result::Stopped;
                summary_.stoppedIn = step.name;
                return 0;
            case Outcome::Leaving:
                // The waves are read while the match still stands, since ConcludeMatch()
                // dereferences the wave manager; RunStep() gives Leaving only when there is one.
                ConcludeMatch(RunSummary::Result::Left);
                autopilot_.LeaveMatch();
                if (RunStep(LoopStep::Leave()) != Outcome::Finished) {
                    return RanOut(LoopStep::Leave());
                }
                ReadStoredProfile();
                return 0;
            case Outcome::Finished:
                break;
        }
        if (step.kind == LoopStep::Kind::Match) {
            ConcludeMatch(IWaveManager::OfMatch()->gameEnded ? RunSummary::Result::Won
                                                             : RunSummary::Result::Lost);
        } else if (step.kind == LoopStep::Kind::RunApplied) {
            ReadStoredProfile();
        }
    }
    return 0;
}

int GameLoop::RanOut(const LoopStep& step) {
    std::fprintf(stderr,
                 "brackwyn: the step '%s' did not finish within %.0f s of simulated time; it waited for %s\n",
                 std::string(step.name).c_str(), step.bound, step.Awaited().c_str());
    return 1;
}

GameLoop::Outcome GameLoop::RunStep(const LoopStep& step) {
    // Finished() is asked before the deadline, so a step whose last tick lands on the bound still
    // counts as finished. A match entered at 40 s with a bound of 1800 s has until 1840 s.
    const double deadline = Simulated() + step.bound;
    while (!step.Finished()) {
        // The Leave step is exempt because the stop time has already passed when it starts;
        // otherwise it would end before the menu could load.
        if (stopAt_ && Simulated() >= *stopAt_ && step.kind != LoopStep::Kind::Leave) {
            return step.kind == LoopStep::Kind::Match && IWaveManager::OfMatch() != nullptr
                       ? Outcome::Leaving
                       : Outcome::Stopped;
        }
        if (Simulated() >= deadline || engine_.QuitRequested()) {
            return Outcome::RanOut;
        }
        engine_.Tick();
        Observe(step);
        ReportProgress(step);
    }
    return Outcome::Finished;
}

void GameLoop::ReportProgress(const LoopStep& step) {
    if (WallSince(start_) < nextProgress_) {
        return;
    }
    // Moves on by a fixed interval rather than from now, so lines missed in a long tick are caught
    // up: after a stall until 12 s, two frames in a row report, for the 5 s and the 10 s mark.
    nextProgress_ += kProgressSeconds;
    std::fprintf(stderr, "brackwyn: %s, %.1f s simulated\n", std::string(step.name).c_str(), Simulated());
}

void GameLoop::Observe(const LoopStep& step) {
    if (step.kind != LoopStep::Kind::Match) {
        return;
    }
    // The run's record counts the kills and revives until the game over sends it.
    const auto& run = VXH::TransactionManager::Instance().CurrentStageTransaction;
    if (run) {
        // The record holds running totals, so the counts are rebuilt each frame instead of added
        // up. Entries of one type are summed, 3 and 2 giving 5, and the last counts stay once the
        // record is gone.
        summary_.kills = {};
        for (const VXH::FinishStageTransaction::Enemy& enemy : run->Enemies) {
            summary_.Kills(enemy.Type) += enemy.Count;
        }
        summary_.revives = static_cast<int>(run->Revives.size());
    }
}

void GameLoop::ConcludeMatch(RunSummary::Result result) {
    const IWaveManager& waves = *IWaveManager::OfMatch();
    summary_.result = result;
    summary_.wavesReached = waves.actualCurrentWaveNumber;
    summary_.wavesTotal = waves.totalWaveCount;
}

void GameLoop::ReadStoredProfile() {
    std::optional<StoredProfile> stored;
    bool answered = false;
    StoredProfile::Read([&](const std::optional<StoredProfile>& read) {
        stored = read;
        answered = true;
    });
    engine_.RunUntil([&answered] { return answered; }, kReadFrames);
    const VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer();
    // Without a stored profile or a local player there is nothing to compare, and the summary's
    // stored fields stay as they were.
    if (!stored || player == nullptr) {
        return;
    }
    summary_.stored = RunSummary::Purse{stored->Gold, stored->Gems, stored->XP};
    for (const VXH::StageData& stage : stored->Stages) {
        if (stage.ID == summary_.stageID) {
            summary_.storedStage = RunSummary::StageRecord{stage.Attempts, stage.Wins, stage.Losses,
                                                           stage.HighestWave, stage.Won};
        }
    }
    summary_.storedTutorialStage = stored->ActiveTutorialStage;
    summary_.profileDifferences = stored->DifferencesFrom(StoredProfile::Of(player->ProfileStats));
}
