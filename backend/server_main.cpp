// The local backend as its own program, for running the game against a backend in another process.
//
//   brackwyn_backend [--settings FILE] [--port N] [--data FOLDER] [--content FOLDER]
//
// FILE is a JSON object of BackendSettings fields; the flags override it. Stops on SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "backend/Backend.h"
#include "backend/BackendError.h"

namespace {

bool ApplyOptions(int argc, char** argv, backend::BackendSettings& settings) {
    // The file's values first, then the flags over them, wherever --settings stands.
    nlohmann::json fromFile = nlohmann::json::object();
    nlohmann::json overrides = nlohmann::json::object();
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const char* value = argv[++i];
        if (option == "--settings") {
            std::ifstream in(value);
            nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
            if (!in.is_open() || !file.is_object()) {
                std::fprintf(stderr, "brackwyn_backend: %s is not a JSON object of settings\n", value);
                return false;
            }
            fromFile.update(file);
        } else if (option == "--port") {
            overrides["port"] = std::atoi(value);
        } else if (option == "--data") {
            overrides["dataFolder"] = value;
        } else if (option == "--content") {
            overrides["contentFolder"] = value;
        } else {
            return false;
        }
    }
    fromFile.update(overrides);
    settings = backend::BackendSettings::FromJson(fromFile);
    if (settings.dataFolder.empty()) {
        settings.dataFolder = backend::BackendSettings::DefaultDataFolder();
    }
    // The same secrets as the game on this installation, which finds this backend on loopback.
    settings.TakeLocalSecrets(backend::LocalSecrets::DefaultFolder());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    backend::BackendSettings settings;
    try {
        if (!ApplyOptions(argc, argv, settings)) {
            std::fprintf(
                stderr,
                "usage: brackwyn_backend [--settings FILE] [--port N] [--data FOLDER] [--content FOLDER]\n");
            return 2;
        }
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        // Blocked before the server's threads exist, so that only the wait below receives them.
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        const backend::Backend server(settings);
        std::printf("%s\n", server.Origin().c_str());
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const backend::BackendError& error) {
        std::fprintf(stderr, "brackwyn_backend: %s\n", error.what());
        return 1;
    }
    return 0;
}
