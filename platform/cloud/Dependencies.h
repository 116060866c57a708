#pragma once
// The cloud SDK's dependency check. Nothing on this platform can be missing or out of date, so the
// answer is always "available"; the other statuses exist for the game's handling of them.

#include "platform/cloud/Task.h"

namespace platform {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

inline Task<DependencyStatus> CheckDependencies() {
    return CompletedTask<DependencyStatus>(DependencyStatus::Available);
}

// Asks the platform to bring what is missing or out of date; ends when it has tried.
inline Task<void> FixDependencies() {
    return CompletedTask();
}

}  // namespace platform
