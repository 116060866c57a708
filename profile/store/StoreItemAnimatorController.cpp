/*
 * Checks that the bought animation can finish a purchase: the check that Describe registers beside
 * the base controller's looks up the state, searches its clip's events for the two step names, and
 * returns one message a problem, or an empty list.
 */
#include "profile/store/StoreItemAnimatorController.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "profile/store/StoreItem.h"

std::vector<std::string> StoreItemAnimatorController::BoughtAnimationProblems() const {
    const auto bought = std::find_if(states.begin(), states.end(), [](const engine::AnimatorState& state) {
        return state.name == kBoughtState;
    });
    if (bought == states.end()) {
        return {"states: no state is named '" + std::string(kBoughtState) + "'"};
    }
    // The prefix carries the state's place in the list, so a message about the third state begins
    // "states[2].clip: ".
    const std::string where = "states[" + std::to_string(bought - states.begin()) + "].clip: ";
    if (!bought->clip) {
        return {where + "the bought animation is missing"};
    }
    std::vector<std::string> problems;
    // Both steps are tried before returning, so a clip that calls neither gives two messages at
    // once.
    for (const char* step : {StoreItem::kPurchaseTextEvent, StoreItem::kLeaveStoreEvent}) {
        const std::vector<engine::AnimationEvent>& events = bought->clip->events;
        if (std::none_of(events.begin(), events.end(), [step](const engine::AnimationEvent& event) {
                return event.functionName == step;
            })) {
            problems.push_back(where + "the bought animation never calls " + step);
        }
    }
    return problems;
}

void StoreItemAnimatorController::Describe(engine::TypeBuilder<StoreItemAnimatorController>& type) {
    type.Base<engine::AnimatorController>().Check(&StoreItemAnimatorController::BoughtAnimationProblems);
}
