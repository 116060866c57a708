#pragma once
// "ResetMissions": a new 48-hour window of daily missions once the stored one has run out (or there
// is none): the game data's mission sets, round 1, the first set's missions active, built as the
// game builds them. Answers the new `Missions` record, which the client installs; while the window
// runs it answers GiftTimerNotReady and the client keeps its missions.

#include "backend/CloudFunctions.h"

namespace backend::functions {

FunctionReply ResetMissions(const FunctionCall& call);

}  // namespace backend::functions
