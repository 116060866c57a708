/*
 * Applies the client's mission actions to the profile in place, keeping their state under
 * "Missions". Each rule checks what the body claims against the profile and the game data, and
 * throws Refused when they disagree. Missions of the active set are claimed or skipped one by one,
 * which opens the set's reward; claiming that moves on to the next set, and after the last set a
 * paid reset starts the next round at the first. Whenever a set begins, its index and the round
 * must be written first, because the new missions are built from them.
 */
#include "backend/functions/MissionRules.h"

#include "backend/functions/ActiveMissions.h"
#include "backend/functions/ProfileRecord.h"
#include "common/rules/StatFormulas.h"

namespace backend::functions {
namespace {

constexpr std::int64_t kLastSetIndex = 2;  // three sets a round

// Indexing a missing key inserts a null, which the object test then refuses, so callers get an
// object or an exception.
nlohmann::json& Missions(nlohmann::json& profile) {
    nlohmann::json& missions = profile["Missions"];
    if (!missions.is_object()) {
        throw Refused{"the profile has no missions"};
    }
    return missions;
}

nlohmann::json& ActiveMission(nlohmann::json& profile, const std::string& id) {
    nlohmann::json* mission = FindById(List(Missions(profile), "ActiveMissions"), id);
    if (mission == nullptr) {
        throw Refused{"the mission " + id + " is not active"};
    }
    return *mission;
}

// Returns a reference into the profile. The index is tested for being negative before the cast,
// which would turn it into a huge unsigned number; with three sets, 0 to 2 pass and 3 is refused.
const nlohmann::json& ActiveSet(nlohmann::json& profile) {
    nlohmann::json& missions = Missions(profile);
    const nlohmann::json& sets = List(missions, "CurrentSets");
    const std::int64_t index = missions.value("ActiveSetIndex", std::int64_t{0});
    if (index < 0 || static_cast<std::size_t>(index) >= sets.size()) {
        throw Refused{"the active mission set " + std::to_string(index) + " does not exist"};
    }
    return sets[static_cast<std::size_t>(index)];
}

// Reaching the target is enough, and since trackers may run past it, both 5 of 5 and 7 of 5 are
// complete.
bool IsComplete(const nlohmann::json& mission) {
    return mission.value("Tracker", 0) >= mission.value("Target", 0);
}

int Round(nlohmann::json& profile) {
    return static_cast<int>(Missions(profile).value("Round", std::int64_t{1}));
}

// The reward follows the stored round, so it must be asked for before Round is raised; the reset
// price is derived from the same number.
int SetReward(nlohmann::json& profile, const RuleContext& context) {
    const GlobalVariables& globals = context.data.Globals();
    return Brackwyn::Common::Rules::MissionSetReward(Round(profile), globals.BaseSetReward,
                                                     globals.MissionsModifier);
}

// The set now active begins: its missions built afresh, as the missions screen does.
void BeginActiveSet(nlohmann::json& profile, const RuleContext& context) {
    // The active set is read through ActiveSetIndex and converted to its typed form first; a set
    // that does not convert is refused before ActiveMissions is overwritten.
    const Brackwyn::Common::RecordResult<VXH::MissionSetData> set =
        Brackwyn::Common::RecordJson::FromJson<VXH::MissionSetData>(ActiveSet(profile));
    if (!set) {
        throw Refused{"the active mission set is not one: " + set.error};
    }
    Missions(profile)["ActiveMissions"] = ActiveMissionsOf(
        *set.value, Round(profile), List(profile, "OwnedCars").size(), context.data.Cars().size());
}

}  // namespace

// Also past the target and on claimed or skipped missions, as the client counts.
void UpdateMissionTracker(const nlohmann::json& body, nlohmann::json& profile,
                          const RuleContext& /*context*/) {
    const std::string id = Text(body, "ID");
    const std::int64_t oldValue = Integer(body, "OldValue");
    const std::int64_t newValue = Integer(body, "NewValue");
    nlohmann::json& mission = ActiveMission(profile, id);
    // The client must name the value it counted from, so a report based on an outdated count is
    // refused. With the tracker at 3, a step from 3 to 5 passes; the same step sent again finds 5
    // and is refused.
    if (mission.value("Tracker", 0) != oldValue) {
        throw Refused{"the tracker of " + id + " is not at " + std::to_string(oldValue)};
    }
    if (newValue < oldValue) {
        throw Refused{"the tracker of " + id + " cannot go down"};
    }
    mission["Tracker"] = newValue;
}

// The amount due is a field of the active set, so its missions all pay the same. The body's reward
// must match it exactly, and Claimed, set before the credit, stops a second claim.
void ClaimMissionReward(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& /*context*/) {
    const std::string id = Text(body, "ID");
    const std::int64_t reward = Integer(body, "Reward");
    const std::int64_t due = ActiveSet(profile).value("MissionReward", 0);
    nlohmann::json& mission = ActiveMission(profile, id);
    if (!IsComplete(mission) || mission.value("Claimed", false) || mission.value("IsSkipped", false)) {
        throw Refused{"the mission " + id + " has no reward due"};
    }
    if (reward != due) {
        throw Refused{"the reward of " + id + " is " + std::to_string(due) + ", not " +
                      std::to_string(reward)};
    }
    mission["Claimed"] = true;
    Credit(profile, "Gold", reward);
}

// Each skip makes the next one dearer: with a SkipAmount of 10 and a multiplier of 1 the first
// costs 10, the second 20, the third 30. Only unfinished missions can be skipped, so nobody pays
// for one whose reward is already due.
void SkipMission(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& /*context*/) {
    const std::string id = Text(body, "ID");
    const std::int64_t price = Integer(body, "Price");
    const std::int64_t multiplier = Missions(profile).value("SkipMultiplier", 1);
    const std::int64_t due = ActiveSet(profile).value("SkipAmount", 0) * multiplier;
    nlohmann::json& mission = ActiveMission(profile, id);
    if (IsComplete(mission) || mission.value("Claimed", false) || mission.value("IsSkipped", false)) {
        throw Refused{"the mission " + id + " is already finished"};
    }
    if (price != due) {
        throw Refused{"skipping " + id + " costs " + std::to_string(due) + ", not " + std::to_string(price)};
    }
    // Charge throws when the gold is short, so it runs before the mission is marked and the
    // multiplier raised.
    Charge(profile, "Gold", price);
    mission["IsSkipped"] = true;
    Missions(profile)["SkipMultiplier"] = multiplier + 1;
}

void ClaimMissionSetReward(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context) {
    const std::int64_t setIndex = Integer(body, "SetIndex");
    nlohmann::json& missions = Missions(profile);
    const std::int64_t active = missions.value("ActiveSetIndex", std::int64_t{0});
    // Once a set is claimed the index moves on, so claiming it again no longer matches. The last
    // set keeps its index, and there ClaimedSetReward does that work.
    if (setIndex != active || missions.value("ClaimedSetReward", false)) {
        throw Refused{"the reward of mission set " + std::to_string(setIndex) + " is not due"};
    }
    ActiveSet(profile);  // the set must exist
    // A complete but unclaimed mission also blocks the set, because starting the next one replaces
    // ActiveMissions and its reward would be lost.
    for (const nlohmann::json& mission : List(missions, "ActiveMissions")) {
        if (!mission.value("Claimed", false) && !mission.value("IsSkipped", false)) {
            throw Refused{"the mission " + mission.value("ID", std::string()) +
                          " of the set is neither claimed nor skipped"};
        }
    }
    const int reward = SetReward(profile, context);
    if (Integer(body, "Reward") != reward) {
        throw Refused{"the set reward is " + std::to_string(reward) + ", not " +
                      std::to_string(Integer(body, "Reward"))};
    }
    Credit(profile, "Gems", reward);
    // From set 1 the index goes on to 2 and new missions are built. From set 2 it would be 3, so
    // it stays at 2 and the flag marks the round as finished, which ResetMissionSets waits for.
    if (active + 1 > kLastSetIndex) {
        missions["ClaimedSetReward"] = true;
        missions["ActiveSetIndex"] = kLastSetIndex;
        return;
    }
    missions["ActiveSetIndex"] = active + 1;
    BeginActiveSet(profile, context);
}

void ResetMissionSets(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context) {
    nlohmann::json& missions = Missions(profile);
    if (missions.value("ActiveSetIndex", std::int64_t{0}) < kLastSetIndex ||
        !missions.value("ClaimedSetReward", false)) {
        throw Refused{"the round's last set reward is not claimed"};
    }
    // Priced from the set reward of the round just finished, as Round is raised only further down.
    const int price = Brackwyn::Common::Rules::NextMissionRoundPrice(SetReward(profile, context));
    if (Integer(body, "Price") != price) {
        throw Refused{"the next round costs " + std::to_string(price) + ", not " +
                      std::to_string(Integer(body, "Price"))};
    }
    Charge(profile, "Gems", price);
    // Index and round change before BeginActiveSet, which reads both to build the first set's
    // missions for the new round.
    missions["ActiveSetIndex"] = 0;
    missions["Round"] = Round(profile) + 1;
    missions["ClaimedSetReward"] = false;
    BeginActiveSet(profile, context);
}

}  // namespace backend::functions
