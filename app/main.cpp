// The game executable. Runs headless with a fixed frame length unless --realtime is given.
//
//   brackwyn [--seconds N] [--realtime]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "common/MainThreadDispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "menus/LanguageSelector.h"

namespace {

struct Options {
    double seconds = 10.0;
    bool realtime = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--realtime") {
            options.realtime = true;
        } else if (argument == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            options.seconds = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || options.seconds < 0.0) {
                std::fprintf(stderr, "brackwyn: --seconds needs a number of seconds, not '%s'\n", argv[i]);
                return false;
            }
        } else {
            std::fprintf(stderr, "usage: brackwyn [--seconds N] [--realtime]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 2;
    }
    const engine::EngineSettings settings;
    std::unique_ptr<engine::Clock> clock;
    if (options.realtime) {
        clock = std::make_unique<engine::RealClock>(settings.targetFrameRate);
    } else {
        clock = std::make_unique<engine::FixedClock>(1.0 / settings.targetFrameRate);
    }
    engine::Engine engine(std::move(clock), settings);
    Brackwyn::Common::MainThreadDispatcher::Init();
    LanguageSelector::ConnectLanguageSource();
    engine.RunFor(options.seconds);
    engine::Log::Info("brackwyn: ran " + std::to_string(engine::Time::FrameCount()) + " frames");
    return 0;
}
