#include "app/RunOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* kUsage =
    "usage: brackwyn [--seconds N] [--realtime] [--content DIR] [--data DIR] [--seed N] [--stage ID]\n"
    "                [--input FILE] [--autoplay]\n";

// A whole number from 0 to 4294967295, all of the text.
std::optional<std::uint32_t> ParseSeed(const char* text) {
    if (*text < '0' || *text > '9') {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > UINT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::filesystem::path PackNextToExecutable() {
    std::error_code error;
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
        } else if (argument == "--autoplay") {
            options.autoplay = true;
        } else if (argument == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            options.seconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || options.seconds < 0.0) {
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
            options.seed = ParseSeed(argv[++i]);
            if (!options.seed) {
                std::fprintf(stderr, "brackwyn: --seed needs a whole number from 0 to %u, not '%s'\n",
                             UINT32_MAX, argv[i]);
                return std::nullopt;
            }
        } else if (argument == "--stage" && i + 1 < argc) {
            options.stage = argv[++i];
        } else {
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
