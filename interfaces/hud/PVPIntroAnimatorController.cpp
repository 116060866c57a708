/*
 * Checks that the versus intro can start its match: it searches the events of every state's clip
 * for one named kStartMatchEvent, and returns one problem when none has it, else an empty list.
 */
#include "interfaces/hud/PVPIntroAnimatorController.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"

std::vector<std::string> PVPIntroAnimatorController::StartMatchProblems() const {
    const bool starts = std::any_of(states.begin(), states.end(), [](const engine::AnimatorState& state) {
        // A state may have no clip, so that is tested before its events are read.
        return state.clip && std::any_of(state.clip->events.begin(), state.clip->events.end(),
                                         [](const engine::AnimationEvent& event) {
                                             return event.functionName == kStartMatchEvent;
                                         });
    });
    if (starts) {
        return {};
    }
    return {"states: no animation of the versus intro calls " + std::string(kStartMatchEvent) +
            ", so the match would never start"};
}

void PVPIntroAnimatorController::Describe(engine::TypeBuilder<PVPIntroAnimatorController>& type) {
    type.Base<engine::AnimatorController>().Check(&PVPIntroAnimatorController::StartMatchProblems);
}
