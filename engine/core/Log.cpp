/*
 * Turns each message into a LogLine and hands it to the newest sink, or to standard error when
 * there is none. The sinks form a stack that threads share under one mutex. LogCapture pushes a
 * sink when constructed and pops one when destroyed, and collects lines in a separately locked
 * block that it shares with that sink.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/core/Object.h"

namespace engine {
namespace {

// A function-local static is built on first use, so code that logs during static initialisation
// finds it ready.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Log::Sink>& Sinks() {
    static std::vector<Log::Sink> sinks;
    return sinks;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogLine line{level, std::string(message), context != nullptr ? context->Name() : std::string()};
    // The sink is copied under the lock and called after it is released. The mutex is not
    // recursive, so a sink that logs or changes the sinks would otherwise deadlock.
    Sink sink;
    {
        std::lock_guard lock(SinkMutex());
        if (!Sinks().empty()) {
            sink = Sinks().back();
        }
    }
    // An empty function pushed as a sink also ends up at standard error.
    if (sink) {
        sink(line);
        return;
    }
    if (line.context.empty()) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.text.c_str());
    } else {
        std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), line.text.c_str(), line.context.c_str());
    }
}

void Log::PushSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sinks().push_back(std::move(sink));
}

void Log::PopSink() {
    std::lock_guard lock(SinkMutex());
    if (!Sinks().empty()) {
        Sinks().pop_back();
    }
}

// Held by shared_ptr from the capture and its sink: a thread that copied the sink just before
// PopSink can still write here after the capture is gone.
struct LogCapture::Shared {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : shared_(std::make_shared<Shared>()) {
    Log::PushSink([shared = shared_](const LogLine& line) {
        std::lock_guard lock(shared->mutex);
        shared->lines.push_back(line);
    });
}

// Pops the newest sink, whichever it is, so nested captures must end in the reverse order of their
// construction.
LogCapture::~LogCapture() {
    Log::PopSink();
}

// Returns a copy, so callers can walk the lines without holding the lock while other threads keep
// logging.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const LogLine& line : Lines()) {
        if (line.level == level) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogLine& line : Lines()) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogLine& line : Lines()) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(shared_->mutex);
    shared_->lines.clear();
}

}  // namespace engine
