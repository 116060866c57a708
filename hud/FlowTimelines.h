#pragma once
// The timelines the in-run flow stands on: the wave HUD's count-down starts each round's first wave,
// the win goes on to the unlock and the unlock to the game over, each extra-life icon ends in its
// event, and the game over's opening starts the tally whose level-ups wait for their two events. A
// timeline without its event stalls the run; one with it twice takes the step twice. The pack's check
// refuses both, naming the timeline's file; a pack without those screens' animators is not checked.

#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"

std::vector<engine::ContentError> CheckFlowTimelines(const engine::Content& content);
