#pragma once
// The wave mode's records of a run in the local player's profile: the run's transaction in the queue,
// the profile's stage records found by the stage's ID, extra lives, missions and flags, and the run's
// analytics. The game installs one as it starts. Without a local profile the profile's answers are
// those of a new player and nothing is kept.

#include "interfaces/profile/IStageRecords.h"

namespace VXH {

class ProfileStageRecords : public IStageRecords {
public:
    // The tutorial has this many stages; until the profile has passed them all it is unfinished.
    static constexpr int kTutorialStagesCount = 3;

    void StartStage(const std::string& stageID) override;
    void StageSetWave(int wave) override;
    void StageKilledEnemy(const std::string& enemyID, EnemyCategory category) override;
    void StageAddRevive(ReviveType type) override;
    void StageEarnedExperience(int experience) override;
    void FinishStage(bool won) override;

    std::string SelectedStageID() const override;
    void SetSelectedStageID(const std::string& stageID) override;
    bool TutorialComplete() const override;
    int TutorialStage() const override;
    void AdvanceTutorialStage() override;
    int PlayerLevel() const override;
    int ExtraLives() const override;
    void SetExtraLives(int lives) override;
    bool IsStageUnlocked(const std::string& stageID) const override;
    void UnlockStage(const std::string& stageID) override;
    bool CountAttempt(const std::string& stageID) override;
    Win RecordWin(const std::string& stageID) override;
    bool RecordLoss(const std::string& stageID) override;
    int HighestWave(const std::string& stageID) const override;
    bool SetHighestWave(const std::string& stageID, int wave) override;
    // The active missions of that ID count up, each change queued as its own transaction.
    void AddTracker(std::string_view mission, int amount) override;
    bool RecordFlag(std::string_view flag) override;

    // The backend's analytics with the game's prefix, and the attribution service by name. The game
    // has no social network client, so that sink sends nothing.
    void LogEvent(std::string_view name, const Parameters& parameters, unsigned sinks) override;
};

}  // namespace VXH
