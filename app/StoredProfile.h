#pragma once
// The player's progress as the backend stored it, beside the local profile's: what a run that went
// through the cloud functions must leave the same on both sides.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "profile/records/ProfileStats.h"

struct StoredProfile {
    std::int32_t Gold = 0;
    std::int32_t Gems = 0;
    std::int32_t XP = 0;
    std::vector<VXH::StageData> Stages;
    std::string SelectedStageID;
    std::int32_t ActiveTutorialStage = 0;

    static StoredProfile Of(const VXH::ProfileStats& stats);

    // Reads the signed-in player's stats from the backend through the game's database client. `done`
    // gets them at a later dispatcher drain, or none (the reason in the log) when the read failed or
    // nothing is stored. Main thread only.
    static void Read(std::function<void(const std::optional<StoredProfile>&)> done);

    // Where `other` differs, by field ("Gold", "Stages"), in the order above; empty when they agree.
    std::vector<std::string> DifferencesFrom(const StoredProfile& other) const;
};
