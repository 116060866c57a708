/*
 * Brings the backend's copy of the player's progress and the local profile into one shape, so that
 * they can be compared field by field. Of picks the compared fields out of the full stats, and
 * Read passes the backend's answer through it, so both sides are reduced in the same way.
 */
#include "app/StoredProfile.h"

#include <algorithm>
#include <tuple>

#include "online/database/FirebaseDatabaseClient.h"
#include "profile/service/VXHProfile.h"

namespace {

// Decides what makes two stage records differ; a member left out here is ignored. The tuple holds
// references, so it must not outlive the stage.
auto Fields(const VXH::StageData& stage) {
    return std::tie(stage.ID, stage.HighestWave, stage.Attempts, stage.Wins, stage.Losses, stage.Won);
}

bool SameStages(const std::vector<VXH::StageData>& one, const std::vector<VXH::StageData>& other) {
    // With both ends given, lists of different lengths are unequal instead of being read past the
    // shorter one. Order counts too.
    return std::equal(
        one.begin(), one.end(), other.begin(), other.end(),
        [](const VXH::StageData& a, const VXH::StageData& b) { return Fields(a) == Fields(b); });
}

}  // namespace

StoredProfile StoredProfile::Of(const VXH::ProfileStats& stats) {
    return {stats.Gold, stats.Gems, stats.XP, stats.Stages, stats.SelectedStageID, stats.ActiveTutorialStage};
}

void StoredProfile::Read(std::function<void(const std::optional<StoredProfile>&)> done) {
    Brackwyn::OnlineManager::FirebaseDatabaseClient::GetDataFromLocation<VXH::ProfileStats>(
        VXH::VXHProfile::LocalPlayerProfileStatsPath(),
        [done](const std::optional<VXH::ProfileStats>& stats) {
            // Nothing stored and a failed read both reach the caller as none.
            done(stats ? std::optional<StoredProfile>(Of(*stats)) : std::nullopt);
        },
        [done] { done(std::nullopt); }, false, true);
}

std::vector<std::string> StoredProfile::DifferencesFrom(const StoredProfile& other) const {
    const std::pair<const char*, bool> fields[] = {
        {"Gold", Gold == other.Gold},
        {"Gems", Gems == other.Gems},
        {"XP", XP == other.XP},
        {"Stages", SameStages(Stages, other.Stages)},
        {"SelectedStageID", SelectedStageID == other.SelectedStageID},
        {"ActiveTutorialStage", ActiveTutorialStage == other.ActiveTutorialStage},
    };
    std::vector<std::string> differences;
    for (const auto& [name, same] : fields) {
        if (!same) {
            differences.emplace_back(name);
        }
    }
    return differences;
}
