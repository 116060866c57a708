#pragma once
// The engine's log: information, warnings and errors, each optionally naming the object it is about.
// Lines go to standard error unless a capture is installed; tests install a LogCapture to read them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;     // the message as written
    std::string context;  // name of the object the message is about, empty when none
};

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // A sink replaces standard error until it is removed; sinks nest, the newest one receives.
    using Sink = std::function<void(const LogLine&)>;
    static void PushSink(Sink sink);
    static void PopSink();
};

// Captures every line written while it lives. Safe to use from several threads.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    // True when some line of the level contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
