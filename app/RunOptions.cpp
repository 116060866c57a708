/*
 * Turns the command line into a RunOptions in one pass over the arguments. A flag sets its field,
 * while an option with a value takes the next argument by advancing the loop index, and a value
 * that fails its check ends the parse with none. Fields not named keep their defaults, except the
 * content folder, which is filled in after the loop.
 */
#include "app/RunOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* kUsage =
    "usage: brackwyn [--seed N] [--stage ID] [--seconds N] [--new-player] [--realtime] [--content DIR]\n"
    "                [--data DIR] [--input FILE] [--help]\n"
    "Plays the game's loop headless on the autopilot: start-up, home, a wave match, its game over, the\n"
    "run applied by the backend, home again; then prints a summary.\n"
    "  --seed N        seeds every random source (default a fresh seed; printed)\n"
    "  --stage ID      the stage the match is played on (default the first)\n"
    "  --seconds N     after N simulated seconds the autopilot leaves the match, nothing recorded\n"
    "  --new-player    a first start: the name prompt, the guest button, the tutorial match first\n"
    "  --realtime      frames paced by the wall clock instead of stepped\n"
    "  --content DIR   the content pack (default the folder content next to the executable)\n"
    "  --data DIR      keeps the device store and the backend's data in DIR (default a temporary folder)\n"
    "  --input FILE    plays a script of the player's input for --seconds (10 s) instead of the loop\n"
    "  --help          prints this\n";

// A whole number from 0 to 4294967295, all of the text.
std::optional<std::uint32_t> ParseSeed(const char* text) {
    // strtoull by itself skips leading spaces and takes a sign, so " 7" and "+7" are refused here,
    // as is an empty text.
    if (*text < '0' || *text > '9') {
        return std::nullopt;
    }
    // strtoull reports overflow through errno and leaves it alone on success, so an older error
    // would refuse a good seed.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // "4294967295" passes, "4294967296" fails the range and "12x" stops at the x.
    if (errno != 0 || *end != '\0' || value > UINT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::filesystem::path PackNextToExecutable() {
    std::error_code error;
    // Linux's link to the running binary; where it cannot be read, the pack is looked for under
    // the working directory.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("content") : executable.parent_path() / "content";
}

}  // namespace

std::optional<RunOptions> RunOptions::Parse(int argc, char** argv) {
    RunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--realtime") {
            options.realtime = true;
        } else if (argument == "--new-player") {
            options.newPlayer = true;
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            options.seconds = std::strtod(argv[++i], &end);
            // Written as a negated comparison so that NaN, which strtod reads from "nan", is
            // refused along with negative numbers.
            if (end == argv[i] || *end != '\0' || !(*options.seconds >= 0.0)) {
                std::fprintf(stderr, "brackwyn: --seconds needs a number of seconds, not '%s'\n", argv[i]);
                return std::nullopt;
            }
        } else if (argument == "--content" && i + 1 < argc) {
            options.content = argv[++i];
        } else if (argument == "--input" && i + 1 < argc) {
            options.input = argv[++i];
        } else if (argument == "--data" && i + 1 < argc) {
            options.data = argv[++i];
        } else if (argument == "--seed" && i + 1 < argc) {
            // A bad seed and an absent one are both none in this field, so the parse has to end
            // here or a typo would pass for no seed given.
            options.seed = ParseSeed(argv[++i]);
            if (!options.seed) {
                std::fprintf(stderr, "brackwyn: --seed needs a whole number from 0 to %u, not '%s'\n",
                             UINT32_MAX, argv[i]);
                return std::nullopt;
            }
        } else if (argument == "--stage" && i + 1 < argc) {
            options.stage = argv[++i];
        } else {
            // An option with a value also lands here when it is the last argument: "--seed" alone
            // fails its i + 1 < argc test.
            std::fputs(kUsage, stderr);
            return std::nullopt;
        }
    }
    if (options.content.empty()) {
        options.content = PackNextToExecutable();
    }
    return options;
}

const char* RunOptions::Usage() {
    return kUsage;
}
