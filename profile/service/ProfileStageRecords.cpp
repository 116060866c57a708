/*
 * Connects a stage run to the player's profile, the transaction queue and the analytics services.
 * Run events such as kills, revives and the finish go straight to the TransactionManager, while
 * stage counters, the purse and the tutorial stage are read or changed in the local player's
 * stats. Experience and mission trackers do both, so that the local copy and the queued change
 * agree. The stats are looked up anew on each call, and without a local player reads give 0, false
 * or an empty string and local writes do nothing.
 */
#include "profile/service/ProfileStageRecords.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "online/analytics/AdjustWrapper.h"
#include "online/analytics/FirebaseAnalyticsClient.h"
#include "platform/social/SocialNetwork.h"
#include "profile/Equations.h"
#include "profile/records/PlayerPreferences.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace VXH {

namespace {

// Points into the local player's own record, so writes through it change the profile directly.
ProfileStats* Stats() {
    CollectiveProfile* player = VXHProfile::LocalPlayer();
    return player != nullptr ? &player->ProfileStats : nullptr;
}

// Null both when there is no local player and when the stage is not unlocked; the counting methods
// below treat the two alike.
StageData* StageOf(const std::string& stageID) {
    ProfileStats* stats = Stats();
    return stats != nullptr ? stats->GetStageData(stageID) : nullptr;
}

}  // namespace

void ProfileStageRecords::StartStage(const std::string& stageID) {
    TransactionManager::Instance().StartStage(stageID);
}

void ProfileStageRecords::StageSetWave(int wave) {
    TransactionManager::Instance().StageSetWave(wave);
}

void ProfileStageRecords::StageKilledEnemy(const std::string& enemyID, EnemyCategory category) {
    TransactionManager::Instance().StageKilledEnemy(FinishStageTransaction::Enemy(enemyID, category));
}

void ProfileStageRecords::StageAddRevive(ReviveType type, int price) {
    // The cast carries only the number across, so the two Type enums must give each kind of revive
    // the same value. The extra-life cast below has the same condition.
    TransactionManager::Instance().StageAddRevive(
        FinishStageTransaction::Revive(static_cast<FinishStageTransaction::Revive::Type>(type), price));
}

void ProfileStageRecords::StageAddExtraLife(ExtraLifeType type, int price) {
    TransactionManager::Instance().StageAddExtraLife(FinishStageTransaction::ExtraLifeGain(
        static_cast<FinishStageTransaction::ExtraLifeGain::Type>(type), price));
}

// The local profile takes the run's experience as the backend will, as the run's gold is added to the
// local purse as it is picked up; the level bar plays over the inventory's copy of it.
void ProfileStageRecords::StageEarnedExperience(int experience) {
    if (ProfileStats* stats = Stats()) {
        stats->XP += experience;
    }
    // Queued even when there is no local player to take the experience.
    TransactionManager::Instance().StageEarnedExperience(experience);
}

void ProfileStageRecords::FinishStage(bool won) {
    TransactionManager::Instance().FinishStage(won, nullptr);
}

std::string ProfileStageRecords::SelectedStageID() const {
    const ProfileStats* stats = Stats();
    return stats != nullptr ? stats->SelectedStageID : std::string();
}

void ProfileStageRecords::SetSelectedStageID(const std::string& stageID) {
    if (ProfileStats* stats = Stats()) {
        stats->SelectedStageID = stageID;
    }
}

bool ProfileStageRecords::IsStageUnlocked(const std::string& stageID) const {
    ProfileStats* stats = Stats();
    return stats != nullptr && stats->IsStageUnlocked(stageID);
}

void ProfileStageRecords::UnlockStage(const std::string& stageID) {
    if (ProfileStats* stats = Stats()) {
        stats->UnlockStage(stageID);
    }
}

bool ProfileStageRecords::TutorialComplete() const {
    const ProfileStats* stats = Stats();
    // The stage counts up from 0, so the tutorial is complete once it reaches the count, and stays
    // so beyond it.
    return stats != nullptr && stats->ActiveTutorialStage >= kTutorialStagesCount;
}

int ProfileStageRecords::TutorialStage() const {
    const ProfileStats* stats = Stats();
    return stats != nullptr ? stats->ActiveTutorialStage : 0;
}

void ProfileStageRecords::AdvanceTutorialStage() {
    if (ProfileStats* stats = Stats()) {
        // Raised before the update call, so the local stage is already the new one when
        // UpdateTutorialProgress runs.
        ++stats->ActiveTutorialStage;
        VXHProfile::Instance().UpdateTutorialProgress(0);
    }
}

int ProfileStageRecords::PlayerLevel() const {
    const ProfileStats* stats = Stats();
    // Without a player the level is the one that 0 experience gives, so callers still get a value
    // from the same formula.
    return Equations::ReturnLevel(stats != nullptr ? stats->XP : 0);
}

bool ProfileStageRecords::InShortTutorial() const {
    const CollectiveProfile* player = VXHProfile::LocalPlayer();
    // True only until the first tutorial stage is advanced: at stage 1 it is false even for a
    // player of the short tutorial.
    return player != nullptr && player->ProfileStats.ActiveTutorialStage <= 0 &&
           player->PlayerInfo.TutorialType == Brackwyn::SocialNetwork::TutorialType::ShortTutorial;
}

int ProfileStageRecords::ActiveTutorialStage() const {
    const ProfileStats* stats = Stats();
    return stats != nullptr ? stats->ActiveTutorialStage : 0;
}

int ProfileStageRecords::Gold() const {
    const ProfileStats* stats = Stats();
    return stats != nullptr ? stats->Gold : 0;
}

int ProfileStageRecords::Gems() const {
    const ProfileStats* stats = Stats();
    return stats != nullptr ? stats->Gems : 0;
}

bool ProfileStageRecords::BuyWithGems(int price) {
    // Charges the local purse only; nothing is queued here, so the caller has to record what the
    // gems were spent on.
    return PlayerPreferences::BuyWithGems(price);
}

bool ProfileStageRecords::RemovedAds() const {
    const ProfileStats* stats = Stats();
    return stats != nullptr && stats->RemovedAds;
}

int ProfileStageRecords::ExtraLives() const {
    const ProfileStats* stats = Stats();
    return stats != nullptr ? stats->ExtraLives : 0;
}

void ProfileStageRecords::SetExtraLives(int lives) {
    if (ProfileStats* stats = Stats()) {
        stats->ExtraLives = lives;
    }
}

// False means that nothing was counted, because the stage has no entry. The attempt changes the
// local record without queuing a transaction, as do wins and losses.
bool ProfileStageRecords::CountAttempt(const std::string& stageID) {
    StageData* stage = StageOf(stageID);
    if (stage != nullptr) {
        ++stage->Attempts;
    }
    return stage != nullptr;
}

IStageRecords::Win ProfileStageRecords::RecordWin(const std::string& stageID) {
    StageData* stage = StageOf(stageID);
    if (stage == nullptr) {
        return {};
    }
    ++stage->Wins;
    // Won must be read before it is set, or no win would ever count as the first. With 3 attempts
    // and Won false the result is {true, true, 3}; another win straight after gives {true, false,
    // 3}.
    const bool first = !stage->Won;
    stage->Won = true;
    return {true, first, stage->Attempts};
}

bool ProfileStageRecords::RecordLoss(const std::string& stageID) {
    StageData* stage = StageOf(stageID);
    if (stage != nullptr) {
        ++stage->Losses;
    }
    return stage != nullptr;
}

int ProfileStageRecords::HighestWave(const std::string& stageID) const {
    const StageData* stage = StageOf(stageID);
    return stage != nullptr ? stage->HighestWave : 0;
}

bool ProfileStageRecords::SetHighestWave(const std::string& stageID, int wave) {
    ProfileStats* stats = Stats();
    // False also covers a wave that does not beat the stored one, so true means a new record.
    return stats != nullptr && stats->SetStageHighestWave(stageID, wave);
}

// Advances the active missions with this id and queues each change with its old and new value: a
// tracker at 4 with an amount of 3 queues 4 and 7. The tracker is not capped at the mission's
// Target, so it can run past it.
void ProfileStageRecords::AddTracker(std::string_view mission, int amount) {
    ProfileStats* stats = Stats();
    // Missions is optional and may be absent from a profile, so it is tested before it is
    // dereferenced.
    if (stats == nullptr || !stats->Missions) {
        return;
    }
    for (MissionProgress& progress : stats->Missions->ActiveMissions) {
        if (progress.ID != mission) {
            continue;
        }
        const std::int32_t old = progress.Tracker;
        progress.Tracker += amount;
        TransactionManager::Instance().UpdateMissionTracker({progress.ID, old, progress.Tracker});
    }
}

// Translates the name to its enum value, since VXHProfile::RecordFlag takes the value. An unknown
// name gives false and records nothing.
bool ProfileStageRecords::RecordFlag(std::string_view flag) {
    ProfileStats* stats = Stats();
    const auto& names = engine::EnumNamesOf<ProfileStats::Flags>();
    const auto known =
        std::find_if(names.begin(), names.end(), [flag](const auto& entry) { return entry.name == flag; });
    if (stats == nullptr || known == names.end()) {
        return false;
    }
    const std::size_t before = stats->ProfileFlags.size();
    VXHProfile::RecordFlag(known->value);
    // The list's growth tells whether the flag was added by this call; if its size is unchanged,
    // the result is false.
    return stats->ProfileFlags.size() > before;
}

// Each bit of sinks is tested on its own, so one event can go to several services, and with no bit
// set nothing is sent. The parameters are converted separately for each service because their
// value types differ.
void ProfileStageRecords::LogEvent(std::string_view name, const Parameters& parameters, unsigned sinks) {
    if ((sinks & Backend) != 0) {
        std::vector<platform::AnalyticsParameter> values;
        for (const auto& [key, value] : parameters) {
            std::visit(
                [&values, &key](const auto& given) {
                    using Given = std::decay_t<decltype(given)>;
                    // Integers are widened to 64 bits; the other types pass as they are. The
                    // branch is chosen at compile time for each type the variant can hold.
                    if constexpr (std::is_same_v<Given, int>) {
                        values.push_back({key, static_cast<std::int64_t>(given)});
                    } else {
                        values.push_back({key, given});
                    }
                },
                value);
        }
        Brackwyn::OnlineManager::FirebaseAnalyticsClient::LogEvent(name, true, values);
    }
    if ((sinks & Social) != 0) {
        platform::AppEvent event{std::string(name), std::nullopt, {}};
        for (const auto& [key, value] : parameters) {
            std::visit(
                [&event, &key](const auto& given) {
                    using Given = std::decay_t<decltype(given)>;
                    // Doubles are narrowed to float here, so large or very precise values lose
                    // digits: 16777217 arrives as 16777216.
                    if constexpr (std::is_same_v<Given, double>) {
                        event.parameters.emplace_back(key, static_cast<float>(given));
                    } else {
                        event.parameters.emplace_back(key, given);
                    }
                },
                value);
        }
        platform::SocialNetwork::Device().LogAppEvent(std::move(event));
    }
    if ((sinks & Attribution) != 0) {
        // Only the name is passed on; the parameters are dropped for this service.
        Brackwyn::OnlineManager::AdjustWrapper::LogEvent(name);
    }
}

}  // namespace VXH
