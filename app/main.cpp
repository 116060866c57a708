// The game executable: plays the game's loop headless on the autopilot and prints a summary. Its
// options are RunOptions::Usage().
//
// Exit codes: 0 when the loop ran to its end (or to the --seconds bound), 1 when the game could not
// start or a step of the loop did not finish within its bound, 2 for a usage error.

#include <cstdio>
#include <optional>

#include "app/GameRun.h"
#include "app/RunOptions.h"

int main(int argc, char** argv) {
    std::optional<RunOptions> options = RunOptions::Parse(argc, argv);
    if (!options) {
        return 2;
    }
    if (options->help) {
        std::fputs(RunOptions::Usage(), stdout);
        return 0;
    }
    return GameRun(std::move(*options)).Play();
}
