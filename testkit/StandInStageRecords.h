/*
 * Keeps a profile and the current run in plain public fields, which a test fills beforehand and
 * reads afterwards. Constructing the object installs it as the records the game code reaches, and
 * destroying it clears that slot. Calls about a run write to the run's fields, while calls that
 * name a stage look up its record in `stages`, where being listed is what counts as unlocked. The
 * two halves are not linked: finishing a run changes no stage's wins or losses, which have calls
 * of their own.
 */
#pragma once
// The profile's stage records for tests, whose real ones (profile/) stand above the game libraries:
// a profile in memory (its stage records in unlock order, extra lives, best waves, missions, flags),
// the running run's record, and the analytics events sent, all kept for the test to read. Install
// it for the test's length with Installed.

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interfaces/profile/IStageRecords.h"

namespace testkit {

class StandInStageRecords : public IStageRecords {
public:
    static constexpr int kTutorialStagesCount = 3;

    struct StageRecord {
        std::string ID;
        int HighestWave = 0;
        int Attempts = 0;
        int Wins = 0;
        int Losses = 0;
        // Kept apart from Wins so that RecordWin can tell the first win from later ones.
        bool Won = false;
    };
    struct Kill {
        std::string enemy;
        EnemyCategory category;
        int count = 1;
    };
    struct Event {
        std::string name;
        Parameters parameters;
        unsigned sinks = 0;
    };

    // The profile.
    std::vector<StageRecord> stages;  // in unlock order
    std::string selectedStage;
    // The default counts as complete; a test that wants the tutorial running sets 0 to 2.
    int tutorialStage = kTutorialStagesCount;  // the tutorial is over from the last stage on
    int level = 1;
    int extraLives = 0;
    std::map<std::string, int, std::less<>> trackers;
    std::vector<std::string> flags;
    // The run.
    std::vector<std::string> startedStages;
    int latestWave = 0;
    std::vector<Kill> kills;  // a kill of a listed enemy in the same category counts up its entry
    std::vector<ReviveType> revives;
    int experience = 0;
    std::vector<bool> finishedRuns;  // each FinishStage's result, in order
    std::vector<Event> events;

    StandInStageRecords() { Install(this); }
    ~StandInStageRecords() override {
        // If another instance has been installed since, it keeps the slot.
        if (Instance() == this) {
            Install(nullptr);
        }
    }
    // The slot holds this object's address, so a copy would be an instance that was never
    // installed.
    StandInStageRecords(const StandInStageRecords&) = delete;
    StandInStageRecords& operator=(const StandInStageRecords&) = delete;

    // Null when the stage is not listed. The pointer goes into the vector, so it must not be kept
    // across an UnlockStage, which may move the records.
    StageRecord* Find(std::string_view id) {
        const auto found = std::find_if(stages.begin(), stages.end(),
                                        [id](const StageRecord& stage) { return stage.ID == id; });
        return found != stages.end() ? &*found : nullptr;
    }
    // The events of that name, in order.
    std::vector<Event> EventsNamed(std::string_view name) const {
        std::vector<Event> named;
        std::copy_if(events.begin(), events.end(), std::back_inserter(named),
                     [name](const Event& event) { return event.name == name; });
        return named;
    }

    // Resets what belongs to one run. The lists of started stages, finished runs and events go on
    // growing across runs, so a test can read the whole sequence.
    void StartStage(const std::string& stageID) override {
        startedStages.push_back(stageID);
        kills.clear();
        revives.clear();
        latestWave = 0;
        experience = 0;
    }
    void StageSetWave(int wave) override { latestWave = wave; }
    void StageKilledEnemy(const std::string& enemyID, EnemyCategory category) override {
        // Both the enemy and the category must match: two kills of one enemy in the same category
        // give one entry with count 2, and a third in another category adds a second entry.
        const auto listed = std::find_if(kills.begin(), kills.end(), [&](const Kill& kill) {
            return kill.enemy == enemyID && kill.category == category;
        });
        if (listed != kills.end()) {
            ++listed->count;
        } else {
            // The count is left out and so starts at its default of 1, this kill.
            kills.push_back({enemyID, category});
        }
    }
    void StageAddRevive(ReviveType type) override { revives.push_back(type); }
    void StageEarnedExperience(int earned) override { experience += earned; }
    void FinishStage(bool won) override { finishedRuns.push_back(won); }

    std::string SelectedStageID() const override { return selectedStage; }
    void SetSelectedStageID(const std::string& stageID) override { selectedStage = stageID; }
    // With three stages, stage 2 is still in the tutorial and stage 3 is past it.
    // AdvanceTutorialStage has no upper limit, hence the comparison by order.
    bool TutorialComplete() const override { return tutorialStage >= kTutorialStagesCount; }
    int TutorialStage() const override { return tutorialStage; }
    void AdvanceTutorialStage() override { ++tutorialStage; }
    int PlayerLevel() const override { return level; }
    int ExtraLives() const override { return extraLives; }
    void SetExtraLives(int lives) override { extraLives = lives; }
    bool IsStageUnlocked(const std::string& stageID) const override {
        return std::any_of(stages.begin(), stages.end(),
                           [&](const StageRecord& stage) { return stage.ID == stageID; });
    }
    void UnlockStage(const std::string& stageID) override {
        // Unlocking a listed stage again changes nothing, so its counts survive and each id
        // unlocked here has one record.
        if (!IsStageUnlocked(stageID)) {
            stages.push_back(StageRecord{stageID});
        }
    }
    // The result tells whether the stage is listed; an unknown id is not added. RecordLoss works
    // the same way.
    bool CountAttempt(const std::string& stageID) override {
        StageRecord* stage = Find(stageID);
        if (stage != nullptr) {
            ++stage->Attempts;
        }
        return stage != nullptr;
    }
    Win RecordWin(const std::string& stageID) override {
        StageRecord* stage = Find(stageID);
        if (stage == nullptr) {
            return {};
        }
        ++stage->Wins;
        // Read before the flag is set below. A first win on the third counted attempt returns
        // true, true, 3; a second win straight after it returns true, false, 3.
        const bool first = !stage->Won;
        stage->Won = true;
        return {true, first, stage->Attempts};
    }
    bool RecordLoss(const std::string& stageID) override {
        StageRecord* stage = Find(stageID);
        if (stage != nullptr) {
            ++stage->Losses;
        }
        return stage != nullptr;
    }
    int HighestWave(const std::string& stageID) const override {
        // Searches by itself because Find is not const. An unlisted stage gives 0, the same as one
        // with no wave reached yet.
        const auto found = std::find_if(stages.begin(), stages.end(),
                                        [&stageID](const StageRecord& stage) { return stage.ID == stageID; });
        return found != stages.end() ? found->HighestWave : 0;
    }
    bool SetHighestWave(const std::string& stageID, int wave) override {
        StageRecord* stage = Find(stageID);
        // Only a higher wave is a record: with 5 stored, 5 is refused and 6 is taken. A fresh
        // record holds 0, so wave 0 is refused too.
        if (stage == nullptr || wave <= stage->HighestWave) {
            return false;
        }
        stage->HighestWave = wave;
        return true;
    }
    void AddTracker(std::string_view mission, int amount) override {
        // A mission not seen before starts at 0, so adding 3 and then 2 leaves 5.
        trackers[std::string(mission)] += amount;
    }
    bool RecordFlag(std::string_view flag) override {
        // True is returned only the first time a flag is recorded, so a caller can use the result
        // to do something once.
        if (std::find(flags.begin(), flags.end(), flag) != flags.end()) {
            return false;
        }
        flags.emplace_back(flag);
        return true;
    }
    void LogEvent(std::string_view name, const Parameters& parameters, unsigned sinks) override {
        // The name is copied into a string of its own, as the view may not outlive the call.
        events.push_back({std::string(name), parameters, sinks});
    }
};

}  // namespace testkit
