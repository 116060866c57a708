#pragma once
// What a run of the game is asked to do, from its command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct RunOptions {
    // Simulated seconds after which the run stops: the autopilot leaves the match through the pause
    // menu. None for the whole loop; an input script plays this long, 10 s when none is given.
    std::optional<double> seconds;
    bool realtime = false;
    std::filesystem::path
        content;  // the content pack; the folder "content" next to the executable when empty
    std::filesystem::path
        input;               // a script of the player's input, played in place of the loop; none when empty
    bool newPlayer = false;  // a first start: the name prompt, the guest button, the tutorial match
    bool help = false;       // print the usage and do nothing else
    std::filesystem::path data;  // the device store and the backend's data; a temporary folder when empty
    std::optional<std::uint32_t> seed;
    std::string stage;  // the stage's id; the first stage when empty

    // The options of `argv`, or none after printing what is wrong and the usage to standard error.
    static std::optional<RunOptions> Parse(int argc, char** argv);
    // The options with what each does.
    static const char* Usage();
};
