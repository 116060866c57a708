#pragma once
// The daily missions' state as the profile stores it and the "ResetMissions" reply replaces it.

#include <cstdint>
#include <string>
#include <vector>

#include "common/JDateTime.h"
#include "common/RecordJson.h"

namespace VXH {

struct MissionProgress {
    std::string ID;
    bool IsSkipped = false;
    bool Claimed = false;  // the mission's gold was paid
    std::int32_t Tracker = 0;
    std::int32_t Target = 0;
};
BRACKWYN_RECORD(MissionProgress, ID, IsSkipped, Claimed, Tracker, Target)

struct MissionData {
    std::string ID;
    std::int32_t Target = 0;
    bool IsFixedTarget = false;  // else the target grows with the round
};
BRACKWYN_RECORD(MissionData, ID, Target, IsFixedTarget)

struct MissionSetData {
    std::vector<MissionData> Missions;
    MissionData ReplacementMission;  // instead of "Owned_Cars" once every car is owned
    std::int32_t SkipAmount = 0;     // gold, the base of the skip price
    std::int32_t MissionReward = 0;  // gold for each completed mission
};
BRACKWYN_RECORD(MissionSetData, Missions, ReplacementMission, SkipAmount, MissionReward)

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
