/*
 * Checks that the animation clips driving the in-run flow hold their events the right number of
 * times. CheckFlowTimelines walks a fixed table, finds each row's controller, state and clip in
 * the content, counts the matching events and collects an error for each mismatch. It carries on
 * after an error, so one run reports every bad row.
 */
#include "hud/FlowTimelines.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/anim/Animator.h"

namespace {

struct FlowEvent {
    const char* what;                           // the step, as an author knows it
    const char* controller;                     // the animator's controller
    const char* state;                          // whose clip holds the event
    std::initializer_list<const char*> events;  // any of these counts
    int count;                                  // how many it must hold
};

// Names within one row are alternatives that share one count, while separate rows are separate
// demands. The level-up therefore takes two rows, as it needs both of its events once each; a
// single row with both names would accept either one alone. A count of 0 forbids the events: the
// transition's clip must hold neither.
const FlowEvent kFlowEvents[] = {
    {"the first wave's count-down",
     "Interface/Waves/FirstWaveAnimator",
     "Play",
     {"CallWaveFunc", "CallWaveBarGlow"},
     1},
    {"the transition between waves",
     "Interface/Waves/TransitionAnimator",
     "Play",
     {"CallWaveFunc", "CallWaveBarGlow"},
     0},
    {"the win", "Interface/Waves/WinAnimator", "Play", {"CheckIfLevelUnlocked"}, 1},
    {"the unlock", "Interface/Waves/UnlockAnimator", "Play", {"CallWinGameOver"}, 1},
    {"the gained extra life's icon",
     "Interface/Waves/GainedExtraLifeAnimator",
     "Play",
     {"DeactivateGainedExtraLifeSpriteAnimation"},
     1},
    {"the spent extra life's icon",
     "Interface/Waves/UsedExtraLifeAnimator",
     "Play",
     {"DeactivateUsedExtraLifeSpriteAnimation"},
     1},
    {"the game over's opening", "Interface/GameOver/GameOverAnimator", "Opening", {"ShowResources"}, 1},
    {"the game over's level-up", "Interface/GameOver/GameOverAnimator", "LevelUp", {"FirstLevelingCheck"}, 1},
    {"the game over's level-up",
     "Interface/GameOver/GameOverAnimator",
     "LevelUp",
     {"SecondLevelingCheck"},
     1},
};

std::string Names(std::initializer_list<const char*> events) {
    std::string names;
    for (const char* event : events) {
        names += (names.empty() ? "" : " or ") + std::string(event);
    }
    return names;
}

}  // namespace

std::vector<engine::ContentError> CheckFlowTimelines(const engine::Content& content) {
    std::vector<engine::ContentError> errors;
    for (const FlowEvent& flow : kFlowEvents) {
        const auto* controller = content.FindAsset<engine::AnimatorController>(flow.controller);
        // An absent controller is no error, unlike a controller that is there but lacks the state
        // or its clip.
        if (controller == nullptr) {
            continue;
        }
        const engine::AnimatorState* state = controller->FindState(flow.state);
        // The row ends here because there is no clip to count in. Rows that share a state each
        // report it, so a missing level-up state gives two errors.
        if (state == nullptr || !state->clip) {
            errors.push_back({engine::Content::AssetFile(*controller), "states",
                              std::string("has no state \"") + flow.state + "\" with a timeline, which " +
                                  flow.what + " plays"});
            continue;
        }
        const std::vector<engine::AnimationEvent>& events = state->clip->events;
        // Counts the clip's events whose function is one of the row's names. A count-down clip
        // with one CallWaveFunc and one CallWaveBarGlow holds 2, not the 1 it must, and is
        // refused.
        const auto held =
            std::count_if(events.begin(), events.end(), [&flow](const engine::AnimationEvent& e) {
                return std::find_if(flow.events.begin(), flow.events.end(), [&e](const char* name) {
                           return e.functionName == name;
                       }) != flow.events.end();
            });
        if (held != flow.count) {
            errors.push_back({engine::Content::AssetFile(*state->clip), "events",
                              std::string(flow.what) + " (state \"" + flow.state + "\" of " +
                                  flow.controller + ") holds " + std::to_string(held) + " of " +
                                  Names(flow.events) + "; it must hold exactly " +
                                  std::to_string(flow.count)});
        }
    }
    return errors;
}
