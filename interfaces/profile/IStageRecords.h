#pragma once
// What the wave mode records of a run (profile/StageRecords.h): the run's transaction, the local
// profile's stage records, extra lives, missions and flags, and the run's analytics. The profile
// installs its own when the game starts; tests install theirs. Main thread only.

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "interfaces/enemies/EnemyTypes.h"

class IStageRecords {
public:
    // How a run's car came back from a death.
    enum class ReviveType { Gems = 0, WatchAd = 1, ExtraLife = 2 };
    // How the run's extra life was got.
    enum class ExtraLifeType { Gems = 0, WatchAd = 1 };
    // Where an analytics event goes: the backend's analytics (with the game's event prefix), the
    // social network's app events, the attribution service (without parameters).
    enum Sink : unsigned { Backend = 1u, Social = 2u, Attribution = 4u };
    using Parameters = std::vector<std::pair<std::string, std::variant<std::string, int, double>>>;

    // A win as the stage's record took it.
    struct Win {
        bool recorded = false;  // the profile has a record of the stage
        bool first = false;     // the stage had not been won before
        int attempts = 0;       // the stage's attempts, this run's among them
    };

    virtual ~IStageRecords() = default;

    // The installed records; null until the game or a test installs some.
    static IStageRecords* Instance() { return instance_; }
    static void Install(IStageRecords* records) { instance_ = records; }

    // The running run's transaction.
    virtual void StartStage(const std::string& stageID) = 0;
    virtual void StageSetWave(int wave) = 0;
    virtual void StageKilledEnemy(const std::string& enemyID, EnemyCategory category) = 0;
    // `price` in gems, 0 for one that cost none.
    virtual void StageAddRevive(ReviveType type, int price) = 0;
    virtual void StageAddExtraLife(ExtraLifeType type, int price) = 0;
    virtual void StageEarnedExperience(int experience) = 0;
    // Queues the run with its result and sends the queue; nothing without a running run.
    virtual void FinishStage(bool won) = 0;

    // The local profile. Stage records are found by the stage's ID; each answers false (or 0) when
    // the profile has none of it.
    virtual std::string SelectedStageID() const = 0;
    virtual void SetSelectedStageID(const std::string& stageID) = 0;
    virtual bool TutorialComplete() const = 0;
    // The player is new (the profile's tutorial stage 0 or less) and the player's record asks for
    // the short tutorial.
    virtual bool InShortTutorial() const { return false; }
    virtual int TutorialStage() const = 0;
    // The next tutorial stage, in the local profile and written to the stored one.
    virtual void AdvanceTutorialStage() = 0;
    virtual int PlayerLevel() const = 0;
    // The tutorial stage the player is in; 0 or less makes a revive free.
    virtual int ActiveTutorialStage() const = 0;
    virtual int Gold() const = 0;
    virtual int Gems() const = 0;
    // Takes `price` gems from the local purse; false, and nothing taken, when it holds fewer.
    virtual bool BuyWithGems(int price) = 0;
    // The player bought the removal of ads.
    virtual bool RemovedAds() const = 0;
    virtual int ExtraLives() const = 0;
    virtual void SetExtraLives(int lives) = 0;
    virtual bool IsStageUnlocked(const std::string& stageID) const = 0;
    // Adds the stage's record, once.
    virtual void UnlockStage(const std::string& stageID) = 0;
    virtual bool CountAttempt(const std::string& stageID) = 0;
    virtual Win RecordWin(const std::string& stageID) = 0;
    virtual bool RecordLoss(const std::string& stageID) = 0;
    virtual int HighestWave(const std::string& stageID) const = 0;
    // True when `wave` beat the recorded one and was stored.
    virtual bool SetHighestWave(const std::string& stageID, int wave) = 0;
    virtual void AddTracker(std::string_view mission, int amount) = 0;
    // Records a one-time flag of the profile (also in the stored profile); false when it was there.
    virtual bool RecordFlag(std::string_view flag) = 0;

    virtual void LogEvent(std::string_view name, const Parameters& parameters, unsigned sinks) = 0;

private:
    static inline IStageRecords* instance_ = nullptr;
};
