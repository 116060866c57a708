#pragma once
// The tracking-consent prompt's texts as remote configuration carries them, one text per language
// index (0 English, 1 Arabic).

#include <string>
#include <vector>

#include "common/RecordJson.h"

namespace Brackwyn::OnlineManager {

struct IDFAPopUp {
    std::vector<std::string> Title{"Please tap \"Allow Tracking\" on the next screen", ""};
    std::vector<std::string> Message{"This lets us show you personalized ads, which keeps Vexhaul! free.",
                                     ""};
    std::vector<std::string> AcceptButton{"Allow", ""};
    std::vector<std::string> DenyButton{"Not now", ""};
    std::string RewardId;     // the reward for consenting, when there is one
    bool IsRewarded = false;  // whether consenting is rewarded
    int Reward = 0;           // how much
};
BRACKWYN_RECORD(IDFAPopUp, Title, Message, AcceptButton, DenyButton, RewardId, IsRewarded, Reward)

}  // namespace Brackwyn::OnlineManager
