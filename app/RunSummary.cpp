/*
 * Renders a run's outcome as text and makes the copy by which two runs can be compared. The text
 * is built up in one string and depends on how far the run got: a stopped run names its step, a
 * run without a stored economy says so in place of the numbers, and a match with no simulated time
 * is reported as no match.
 */
#include "app/RunSummary.h"

#include <cstdio>

namespace {

// The result holds at most 255 characters; snprintf cuts the rest. The values go to a C variadic
// call, so pass strings as c_str().
std::string Format(const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

std::string TimesLine(const char* what, const RunSummary::Times& times) {
    return Format("%s %.1f s simulated in %.2f s wall (%.0fx)", what, times.simulated, times.wall,
                  times.Ratio());
}

std::string Agreement(const std::vector<std::string>& differences) {
    if (differences.empty()) {
        return "the local profile agrees";
    }
    std::string text = "the local profile differs in";
    for (const std::string& field : differences) {
        text += " " + field;
    }
    return text;
}

}  // namespace

RunSummary RunSummary::WithoutWallTime() const {
    RunSummary copy = *this;
    copy.loop.wall = 0.0;
    copy.match.wall = 0.0;
    return copy;
}

std::string RunSummary::ToString() const {
    std::string text = "stage " + stageID + ": " + std::string(engine::EnumName(result));
    if (result == Result::Stopped) {
        text += " in the step '" + stoppedIn + "', nothing recorded";
    }
    text += "\n";
    text += Format("waves: %d of %d\n", wavesReached, wavesTotal);
    text += "kills:";
    for (const auto& [category, name] : engine::EnumNamesOf<EnemyCategory>()) {
        // The precision bounds the read to the name's own length, so the name needs no terminating
        // null.
        text += Format(" %.*s %d", static_cast<int>(name.size()), name.data(), Kills(category));
    }
    text += "\n";
    if (stored) {
        // The temporary string from Agreement lives until this whole statement ends, so its
        // c_str() is valid inside Format.
        text += Format("stored: gold %d, gems %d, experience %d (%s)\n", stored->gold, stored->gems,
                       stored->experience, Agreement(profileDifferences).c_str());
    } else {
        text += "stored: not read, the run was not applied\n";
    }
    text += TimesLine("loop", loop) + "; " +
            (match.simulated > 0.0 ? TimesLine("match", match) : "no match") + "\n";
    text += Format("frame holds run out: %d; seed %u\n", frameHoldsRunOut, seed);
    return text;
}
