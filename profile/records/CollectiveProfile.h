#pragma once
// The player's whole user record: the economy beside the social records.

#include "common/RecordJson.h"
#include "online/social/PlayerInfo.h"
#include "profile/records/ProfileStats.h"

namespace VXH {

struct CollectiveProfile {
    VXH::ProfileStats ProfileStats;  // constructor values, not a new player's
    Brackwyn::SocialNetwork::PlayerInfo PlayerInfo;
    Brackwyn::SocialNetwork::ProfileData ProfileData;
};
BRACKWYN_RECORD(CollectiveProfile, ProfileStats, PlayerInfo, ProfileData)

}  // namespace VXH
