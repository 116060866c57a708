#pragma once
// What a run of the game is asked to do, from its command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct RunOptions {
    double seconds = 10.0;
    bool realtime = false;
    std::filesystem::path
        content;                  // the content pack; the folder "content" next to the executable when empty
    std::filesystem::path input;  // a script of the player's input; none when empty
    bool autoplay = false;        // the autopilot plays a wave-mode stage
    std::filesystem::path data;   // the device store and the backend's data; a temporary folder when empty
    std::optional<std::uint32_t> seed;
    std::string stage;  // the stage's id; the first stage when empty

    // The options of `argv`, or none after printing what is wrong and the usage to standard error.
    static std::optional<RunOptions> Parse(int argc, char** argv);
    static const char* Usage();
};
