#pragma once
// The game statics of a lower library's tests, whose real class (profile/GameStatics.h) stands above
// them: the seam's fields, which a test sets as it needs.

#include "interfaces/profile/IGameStatics.h"

namespace testkit {

class StandInGameStatics : public IGameStatics {};

}  // namespace testkit
