/*
 * Filters log messages by level and masks identity tokens before they reach the engine's log. Each
 * log method first asks Writes whether its level is on, and only then has Line join prefix and
 * message and pass them through HideTokens. That scan looks for the usual start of a token header
 * and replaces the token if the rest has the right shape.
 */
#include "common/BwDebugLogger.h"

#include "engine/core/Log.h"

namespace Brackwyn::Common {
namespace {

constexpr std::string_view kTokenStart = "eyJ";  // Base64 of `{"`, how every token header begins
constexpr std::string_view kHiddenToken = "<hidden token>";

// Written as plain ranges, so the result depends on neither the locale nor the sign of char. The
// padding sign '=' is not included and so ends a token part.
bool IsBase64Url(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::size_t SkipBase64Url(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBase64Url(text[at])) {
        ++at;
    }
    return at;
}

// The end of a token beginning at `start`, or `start` when none begins there. The signature part
// may be empty (an unsigned token).
std::size_t TokenEnd(std::string_view text, std::size_t start) {
    // Both dots and a payload of at least one character are required: "eyJh.eyJz." is a token with
    // an empty signature, while "eyJh..x" is left as it is.
    const std::size_t headerEnd = SkipBase64Url(text, start);
    if (headerEnd >= text.size() || text[headerEnd] != '.') {
        return start;
    }
    const std::size_t payloadEnd = SkipBase64Url(text, headerEnd + 1);
    if (payloadEnd == headerEnd + 1 || payloadEnd >= text.size() || text[payloadEnd] != '.') {
        return start;
    }
    return SkipBase64Url(text, payloadEnd + 1);
}

std::string HideTokens(std::string_view text) {
    std::string hidden;
    hidden.reserve(text.size());
    // Everything before this position is already in the output or masked. For "id=eyJh.eyJz.QQ!"
    // the loop appends "id=" and the placeholder, and the final append adds "!".
    std::size_t copied = 0;
    for (std::size_t at = text.find(kTokenStart); at != std::string_view::npos;
         at = text.find(kTokenStart, at)) {
        const bool wordStart = at == 0 || !IsBase64Url(text[at - 1]);
        const std::size_t end = wordStart ? TokenEnd(text, at) : at;
        if (end == at) {
            // Moving past the match is needed, or the next find would return the same position
            // forever.
            at += kTokenStart.size();
            continue;
        }
        hidden.append(text.substr(copied, at - copied));
        hidden.append(kHiddenToken);
        copied = end;
        at = end;
    }
    hidden.append(text.substr(copied));
    return hidden;
}

}  // namespace

BwDebugLogger& BwDebugLogger::General() {
    static BwDebugLogger general{DebugLoggingLevel::ErrorsOnly};
    return general;
}

// The level is tested before Line runs, so a dropped message costs no copy and no token scan.
void BwDebugLogger::Log(std::string_view message) const {
    if (Writes(DebugLoggingLevel::Informational)) {
        engine::Log::Info(Line(message));
    }
}

void BwDebugLogger::LogError(std::string_view errorMessage) const {
    if (Writes(DebugLoggingLevel::ErrorsOnly)) {
        engine::Log::Error(Line(errorMessage));
    }
}

void BwDebugLogger::LogWarning(std::string_view warningMessage) const {
    if (Writes(DebugLoggingLevel::Full)) {
        engine::Log::Error(Line(warningMessage));
    }
}

// ErrorsOnly is the lowest level, so errors pass at every setting. Relaxed order is enough because
// the flag guards no other data.
bool BwDebugLogger::Writes(DebugLoggingLevel needed) const {
    return ForceOn.load(std::memory_order_relaxed) || LoggingLevel >= needed;
}

// The prefix is joined first, so a token inside it is masked as well.
std::string BwDebugLogger::Line(std::string_view message) const {
    return HideTokens(Prefix + std::string(message));
}

}  // namespace Brackwyn::Common
