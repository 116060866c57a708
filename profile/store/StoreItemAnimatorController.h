#pragma once
// The animator controller of a store offer: besides a controller's own checks, its "Bought" state's
// animation must call the offer's purchase line and its store-closing step, or a purchase would leave
// the store open for good.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"

class StoreItemAnimatorController : public engine::AnimatorController {
public:
    static void Describe(engine::TypeBuilder<StoreItemAnimatorController>& type);

    static constexpr const char* kBoughtState = "Bought";

private:
    std::vector<std::string> BoughtAnimationProblems() const;
};
