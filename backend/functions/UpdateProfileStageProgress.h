#pragma once
// "UpdateProfileStageProgress": brings the caller's stage-progress stamp up to the game data's and
// answers the whole `ProfileStats`, which the client installs in place of its own; a stamp already
// as recent is refused for its time.

#include "backend/CloudFunctions.h"

namespace backend::functions {

FunctionReply UpdateProfileStageProgress(const FunctionCall& call);

}  // namespace backend::functions
