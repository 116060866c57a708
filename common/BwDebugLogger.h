#pragma once
// The small logger through which the online services, the profile and the game statics write to
// the engine's log. Each owning class keeps one with a prefix and a level; one process-wide switch
// makes every logger write everything.
//
// Identity tokens never reach the log: anything shaped like a signed token (three Base64url parts
// joined by dots, the first one the encoding of a JSON header) is written as "<hidden token>",
// whoever put it into the message.

#include <atomic>
#include <string>
#include <string_view>

namespace Brackwyn {

enum class DebugLoggingLevel {
    ErrorsOnly = 0,     // only LogError writes
    Informational = 1,  // Log and LogError write
    Full = 2,           // Log, LogError and LogWarning write
};

}  // namespace Brackwyn

namespace Brackwyn::Common {

class BwDebugLogger {
public:
    // Every logger writes every message while this is set: from start-up until the player's profile
    // has loaded, which then sets it from its own flag. Atomic because the SDK threads log too.
    static inline std::atomic<bool> ForceOn{true};

    DebugLoggingLevel LoggingLevel = DebugLoggingLevel::ErrorsOnly;
    std::string Prefix;  // put in front of every message, with nothing between

    BwDebugLogger() = default;
    explicit BwDebugLogger(DebugLoggingLevel loggingLevel) : LoggingLevel(loggingLevel) {}
    explicit BwDebugLogger(std::string prefix) : Prefix(std::move(prefix)) {}
    BwDebugLogger(DebugLoggingLevel loggingLevel, std::string prefix)
        : LoggingLevel(loggingLevel), Prefix(std::move(prefix)) {}

    // The process's general logger, for classes without one of their own: errors only, no prefix.
    static BwDebugLogger& General();

    // Information log, from Informational up.
    void Log(std::string_view message) const;
    // Error log, at every level.
    void LogError(std::string_view errorMessage) const;
    // Also the error log (there is no warning log for these), at Full only.
    void LogWarning(std::string_view warningMessage) const;

private:
    bool Writes(DebugLoggingLevel needed) const;
    std::string Line(std::string_view message) const;
};

}  // namespace Brackwyn::Common
