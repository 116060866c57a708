#pragma once
// The daily missions' state as the profile stores it and the "ResetMissions" reply replaces it.

#include <cstdint>
#include <string>
#include <vector>

#include "common/JDateTime.h"
#include "common/RecordJson.h"
#include "common/rules/GameDataRecords.h"

namespace VXH {

struct MissionProgress {
    std::string ID;
    bool IsSkipped = false;
    bool Claimed = false;  // the mission's gold was paid
    std::int32_t Tracker = 0;
    std::int32_t Target = 0;
};
BRACKWYN_RECORD(MissionProgress, ID, IsSkipped, Claimed, Tracker, Target)

struct ProfileMissions {
    Brackwyn::JDateTime StartTime;  // the 48-hour window starts here
    std::int32_t ActiveSetIndex = 0;
    std::int32_t Round = 1;
    std::vector<MissionProgress> ActiveMissions;
    std::vector<MissionSetData> CurrentSets;
    bool ClaimedSetReward = false;
    std::int32_t SkipMultiplier = 1;
};
BRACKWYN_RECORD(ProfileMissions, StartTime, ActiveSetIndex, Round, ActiveMissions, CurrentSets,
                ClaimedSetReward, SkipMultiplier)

}  // namespace VXH
