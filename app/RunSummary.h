#pragma once
// What a run of the game loop came to: printed at its end, read by the tests and the benchmark.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "interfaces/enemies/EnemyTypes.h"

struct RunSummary {
    // How the wave match ended: won, lost, or left through the pause menu (nothing recorded); or the
    // run stopped at the --seconds bound where the autopilot could not leave through the pause menu.
    enum class Result { Won = 0, Lost = 1, Left = 2, Stopped = 3 };
    friend constexpr auto NamesOf(Result) {
        return engine::EnumNames<Result>({{Result::Won, "won"},
                                          {Result::Lost, "lost"},
                                          {Result::Left, "left through the pause menu, nothing recorded"},
                                          {Result::Stopped, "stopped at the time bound"}});
    }

    // Simulated (the stepped clock's) and wall seconds of a stretch of the run.
    struct Times {
        double simulated = 0.0;
        double wall = 0.0;
        // How many times faster than real time the stretch ran; 0 when no wall time passed.
        double Ratio() const { return wall > 0.0 ? simulated / wall : 0.0; }
        bool operator==(const Times&) const = default;
    };

    // The backend's stored economy of the player after the run.
    struct Purse {
        int gold = 0;
        int gems = 0;
        int experience = 0;
        bool operator==(const Purse&) const = default;
    };

    // The stored record of the played stage: each applied run counts one attempt.
    struct StageRecord {
        int attempts = 0;
        int wins = 0;
        int losses = 0;
        int highestWave = 0;
        bool won = false;  // won at least once
        bool operator==(const StageRecord&) const = default;
    };

    std::string stageID;
    Result result = Result::Lost;
    std::string stoppedIn;  // the step the run stopped in at the time bound
    int wavesReached = 0;
    int wavesTotal = 0;
    // Kills of the wave match, by the category the enemy was spawned in (EnemyCategory's values).
    std::array<int, 4> kills{};
    int revives = 0;                         // the wave match's revives, extra lives among them
    std::optional<Purse> stored;             // as the backend stored it once the run was applied; none before
    std::optional<StageRecord> storedStage;  // none when the stored profile has no record of the stage
    int storedTutorialStage = 0;             // the stored profile's tutorial stage once the run was applied
    // Where the local profile differs from the stored one (gold, gems, experience, stages, selected
    // stage, tutorial stage), by field; empty when they agree.
    std::vector<std::string> profileDifferences;
    Times loop;                // from the first frame to the menu loaded again and the run applied
    Times match;               // the wave match alone: its scene loaded until its game over shows
    int frameHoldsRunOut = 0;  // frames that went on while a request was still in flight
    std::uint32_t seed = 0;

    int& Kills(EnemyCategory category) { return kills[static_cast<std::size_t>(category)]; }
    int Kills(EnemyCategory category) const { return kills[static_cast<std::size_t>(category)]; }

    // The summary without its wall times, which differ from run to run of the same seed.
    RunSummary WithoutWallTime() const;

    // About six lines, each ending in a newline.
    std::string ToString() const;

    bool operator==(const RunSummary&) const = default;
};
