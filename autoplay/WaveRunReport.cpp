/*
 * Polls the match's wave rules, hooking a log line onto their wave end and writing the result once
 * the game is over.
 */
#include "autoplay/WaveRunReport.h"

#include <string>

#include "engine/core/Log.h"

namespace {

void ReportWave(int cleared) {
    engine::Log::Info("[Autopilot]: wave " + std::to_string(cleared) + " cleared");
}

}  // namespace

void WaveRunReport::Watch() {
    IWaveManager* waves = IWaveManager::OfMatch();
    // Without this check each call would add another listener, and one wave would be logged
    // several times.
    if (waves != nullptr && watched_ != waves) {
        watched_ = waves;
        reportedEnd_ = false;
        waves->callOnWaveEnd.Add(&ReportWave);
    }
    if (waves != nullptr && waves->isGameOver && !reportedEnd_) {
        reportedEnd_ = true;
        engine::Log::Info(std::string("[Autopilot]: the run ended ") + (waves->gameEnded ? "won" : "lost") +
                          " after " + std::to_string(waves->actualCurrentWaveNumber) + " of " +
                          std::to_string(waves->totalWaveCount) + " waves");
    }
}
