#include "app/GameLoop.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameHold.h"
#include "engine/core/Time.h"
#include "interfaces/modes/IWaveManager.h"
#include "online/database/FirebaseDatabaseClient.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using Brackwyn::OnlineManager::FirebaseDatabaseClient;

constexpr double kProgressSeconds = 5.0;
constexpr int kReadFrames = 300;  // frames the stored profile's read may take

double Simulated() {
    return engine::Time::UnscaledTimeExact();
}

double WallSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the backend stored of the signed-in player's economy; none when the read fails or never
// answers within `frames`.
std::optional<RunSummary::Purse> StoredPurse(engine::Engine& engine, int frames) {
    struct Answer {
        bool done = false;
        std::optional<RunSummary::Purse> purse;
    };
    const auto answer = std::make_shared<Answer>();
    FirebaseDatabaseClient::GetRawDataFromLocation(
        VXH::VXHProfile::LocalPlayerProfileStatsPath(),
        [answer](const std::string& json) {
            answer->done = true;
            const nlohmann::json stats = nlohmann::json::parse(json, nullptr, false);
            if (stats.is_object()) {
                answer->purse =
                    RunSummary::Purse{stats.value("Gold", 0), stats.value("Gems", 0), stats.value("XP", 0)};
            }
        },
        [answer] { answer->done = true; }, false, true);
    engine.RunUntil([&answer] { return answer->done; }, frames);
    return answer->purse;
}

}  // namespace

int GameLoop::Play() {
    start_ = Clock::now();
    const double simulatedStart = Simulated();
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
                ConcludeMatch(RunSummary::Result::Left);
                autopilot_.LeaveMatch();
                if (RunStep(LoopStep::Leave()) != Outcome::Finished) {
                    return RanOut(LoopStep::Leave());
                }
                ReadStoredPurse();
                return 0;
            case Outcome::Finished:
                break;
        }
        if (step.kind == LoopStep::Kind::Match) {
            ConcludeMatch(IWaveManager::OfMatch()->gameEnded ? RunSummary::Result::Won
                                                             : RunSummary::Result::Lost);
        } else if (step.kind == LoopStep::Kind::RunApplied) {
            ReadStoredPurse();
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
    const double deadline = Simulated() + step.bound;
    while (!step.Finished()) {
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
    nextProgress_ += kProgressSeconds;
    std::fprintf(stderr, "brackwyn: %s, %.1f s simulated\n", std::string(step.name).c_str(), Simulated());
}

void GameLoop::Observe(const LoopStep& step) {
    if (step.kind == LoopStep::Kind::StartUp && eachStartUpFrame_) {
        eachStartUpFrame_();
    }
    if (step.kind != LoopStep::Kind::Match) {
        return;
    }
    // The run's record counts the kills until the game over sends it.
    const auto& run = VXH::TransactionManager::Instance().CurrentStageTransaction;
    if (run) {
        summary_.kills = {};
        for (const VXH::FinishStageTransaction::Enemy& enemy : run->Enemies) {
            summary_.Kills(enemy.Type) += enemy.Count;
        }
    }
}

void GameLoop::ConcludeMatch(RunSummary::Result result) {
    const IWaveManager& waves = *IWaveManager::OfMatch();
    summary_.result = result;
    summary_.wavesReached = waves.actualCurrentWaveNumber;
    summary_.wavesTotal = waves.totalWaveCount;
}

void GameLoop::ReadStoredPurse() {
    summary_.stored = StoredPurse(engine_, kReadFrames);
    const VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer();
    summary_.localProfileAgrees =
        summary_.stored && player != nullptr &&
        *summary_.stored ==
            RunSummary::Purse{player->ProfileStats.Gold, player->ProfileStats.Gems, player->ProfileStats.XP};
}
