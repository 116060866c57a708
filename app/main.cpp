// The game executable.
//
//   brackwyn [--seconds N] [--realtime] [--content DIR] [--data DIR] [--seed N] [--stage ID]
//            [--input FILE] [--autoplay]
//
// The content pack is the folder "content" next to the executable unless --content names another.
// --data keeps the device store and the backend's data in DIR, so that a later run finds the same
// player; without it a run gets a fresh temporary folder, removed at exit. Every random source is
// seeded from --seed (a fresh seed when not given; the seed in use is printed, so a run can be
// replayed). --stage chooses the stage the player's runs go to, by its id (default the first).
// --input plays a script of what a player does, frame by frame (engine/input/ScriptedInputDevice.h);
// a script that cannot be read stops the game before it starts. --autoplay goes from the first scene
// straight to the wave scene and lets the autopilot play its stage.

#include <optional>

#include "app/GameRun.h"
#include "app/RunOptions.h"

int main(int argc, char** argv) {
    std::optional<RunOptions> options = RunOptions::Parse(argc, argv);
    if (!options) {
        return 2;
    }
    return GameRun(std::move(*options)).Play();
}
