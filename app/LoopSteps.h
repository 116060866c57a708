#pragma once
// The steps of the game's loop, each waiting for the game to reach a state within a bound of
// simulated time: the start-up until the menu is loaded with the player signed in; the home screen
// until a match's scene is loaded (the autopilot presses play); the match until its game over shows;
// the game over until the menu is loaded again (the autopilot taps return); the run applied (the
// device's queue sent and emptied). A first start plays the tutorial match the first play leads to
// before the wave match. A match left at the run's time bound ends in the step that leaves it: through
// the pause menu until the menu is loaded again.

#include <span>
#include <string>
#include <string_view>

struct LoopStep {
    enum class Kind { StartUp, Home, Tutorial, Match, GameOver, RunApplied, Leave };

    Kind kind;
    std::string_view name;
    double bound;  // simulated seconds the step may take

    // The steps of a run, in order: a first start's, or a returning player's.
    static std::span<const LoopStep> Of(bool newPlayer);
    // The step that leaves a match through its pause menu.
    static const LoopStep& Leave();

    // What the step waits for has come.
    bool Finished() const;
    // What the step waited for and what the game shows instead, for the line of a step that ran out.
    std::string Awaited() const;
};
