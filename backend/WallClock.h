#pragma once
// The backend's calendar time is the clients' own (see platform/cloud/WallClock.h).

#include "platform/cloud/WallClock.h"

namespace backend {

using platform::SystemMilliseconds;
using platform::WallClock;

}  // namespace backend
