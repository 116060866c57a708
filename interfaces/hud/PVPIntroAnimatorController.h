#pragma once
// The animator controller of the versus intro, whose events start the match: besides a controller's
// own checks, one of its animations must call StartPVPMatch, or the match would never begin.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"

class PVPIntroAnimatorController : public engine::AnimatorController {
public:
    static void Describe(engine::TypeBuilder<PVPIntroAnimatorController>& type);

    static constexpr const char* kStartMatchEvent = "StartPVPMatch";

private:
    std::vector<std::string> StartMatchProblems() const;
};
