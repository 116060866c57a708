#pragma once
// The service that owns the signed-in player's profile: it reads the user record, creates it for a
// first-time player, installs the result as LocalPlayer, which every subsystem reads and changes
// directly, keeps a few player-info keys of the stored record current, and tells the start-up and
// the options screen through its events when a profile is ready. Before the stored stats are read,
// the changes still queued on the device are sent, so that what is read already holds them.
//
// A scene component made on "[VXHProfile]" on first use, kept across scene loads; it initialises on
// its first frame. Main thread only: database results and sign-in events reach it through the
// dispatcher. Every database access needs a signed-in player, and every write is fire and forget.
//
// The load reads the stats, the player info and the mini profile in that order. Where the stored
// record lacks the stats, the player is new and the whole record is created; where it lacks only the
// player info, that alone is written and the load goes on. A queue that the server keeps refusing is
// sent again after a pause that doubles from 1 s of real time to 30 s; replies that no resend cures
// set the queue aside and the load goes on.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/BwDebugLogger.h"
#include "common/Callbacks.h"
#include "common/Singleton.h"
#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "online/database/FirebaseDatabaseClient.h"
#include "platform/cloud/CloudAuth.h"
#include "profile/records/CollectiveProfile.h"

namespace VXH {

class VXHProfile : public Brackwyn::Common::Singleton<VXHProfile> {
public:
    static void Describe(engine::TypeBuilder<VXHProfile>& type);

    static constexpr std::string_view UsersDataPath = "Users";
    static constexpr double kFirstRetrySeconds = 1.0;     // real time before the queue is sent again
    static constexpr double kLongestRetrySeconds = 30.0;  // the pause doubles up to this

    static inline Brackwyn::Common::BwDebugLogger DebugLogger{Brackwyn::DebugLoggingLevel::ErrorsOnly};
    // Lets the start and a sign-in load the profile; nothing in the game turns it on.
    static inline bool AutoLoadUserProfile = false;
    // The number in a guest's name, drawn from [0, 1000000).
    static inline std::function<int()> GuestNumberDraw;

    static inline engine::Event<> PlayerProfileLoaded;        // a stored profile was installed
    static inline engine::Event<> PlayerProfileFailedToLoad;  // a read of the load failed
    static inline engine::Event<> ProfileDataFailedToLoad;    // the mini profile is missing or has no user id
    static inline engine::Event<> PlayerProfileNewlyCreated;  // a first-time player's record was written
    static inline engine::Event<> PlayerStatsUpdated;         // LocalPlayer or its stats were replaced

    // The local profile, null until a load, a creation or a sign-out sets it.
    static CollectiveProfile* LocalPlayer();
    // Lets go of the local profile, as a new start of the game has none.
    static void ForgetLocalPlayer() { localPlayer_.reset(); }
    // Installs `profile`, refreshes and writes the player-info keys, and raises PlayerStatsUpdated.
    static void SetLocalPlayer(CollectiveProfile profile);
    // Replaces the local stats as the server sent them, and raises PlayerStatsUpdated.
    static void ReplaceProfileStats(ProfileStats stats);

    static platform::UserPointer FirebaseUser();
    // "Users/<uid>", or "UsersXXX" with nobody signed in, which the database client never reaches.
    static std::string LocalPlayerDataPath();
    static std::string LocalPlayerInfoPath() { return LocalPlayerDataPath() + "/PlayerInfo"; }
    static std::string LocalPlayerMiniProfilePath() {
        return LocalPlayerDataPath() + "/ProfileData/MiniProfile";
    }
    static std::string LocalPlayerProfileStatsPath() { return LocalPlayerDataPath() + "/ProfileStats"; }

    // The provider entries of a new record: the photo address carries from entry to entry, a
    // large one asked for where the provider's rule is known, and none at all for a guest.
    static std::vector<Brackwyn::SocialNetwork::EmailInfo> EmailEntries(
        const std::vector<platform::UserProvider>& providers, bool anonymous);
    // "Guest" and the number in six digits.
    static std::string GuestName(int number);

    void WakeStep() override;
    void StartStep() override { Init(); }
    void DestroyStep() override;

    void Init();
    bool IsInitialized() const { return isInitialized_; }
    bool IsLoadingProfile() const { return isLoadingProfile_; }

    static void LoadUserProfile();
    // Once per player.
    static void SetNewName(const std::string& newName);
    // Writes the local stage + addedValue as the stored one; the local value stays.
    void UpdateTutorialProgress(int addedValue);
    static void UpdatePlayerName(const std::string& newName);
    static void UpdatePlayerStats();
    static void UpdateNewlyCreatedProfile(Brackwyn::VoidCallback onComplete, Brackwyn::VoidCallback onFailed);
    static void UpdatePlayerInfo();
    static void UpdatePlayerProviders();
    static void UpdateMessagingTokens(const std::string& oneSignalId);
    // Records a one-time flag locally and at its index in the stored list, once.
    static void RecordFlag(ProfileStats::Flags flag);

private:
    static void OnPlayerSignIn();
    static void OnPlayerSignOut();
    static void UpdatePlayerLanguage(Language language);
    static void OnLoadPlayerProfileFailed();
    static void OnPlayerProfileLoaded(std::optional<CollectiveProfile> loadedProfile);
    static void OnNewProfileCreated();
    static void SetAuthDisplayName(const std::string& name);
    static std::string ThisDeviceId();

    // One read of the load: its record, once it came.
    template <class T>
    struct Read {
        std::optional<T> record;
        bool loaded = false;
    };
    template <class T>
    std::shared_ptr<Read<T>> StartRead(const std::string& location, std::string_view loadedLine);

    engine::Sequence LoadRoutine();
    engine::Sequence PreloadRoutine();
    engine::Sequence SaveMessagingTokens();
    void StartLoad();
    void StartSavingMessagingTokens();
    void CreateNewProfile();
    // A first-time player's info: name, times, version and provider entries.
    static Brackwyn::SocialNetwork::PlayerInfo NewPlayerInfo(const platform::CloudUser& user,
                                                             const std::string& name);
    // The user's name, or a guest's, which then becomes the user's.
    static std::string NameFor(const platform::CloudUser& user);

    static inline std::optional<CollectiveProfile> localPlayer_;
    static inline bool isUpdatePlayerStatsCalled_ = false;
    static inline Brackwyn::OnlineManager::DatabaseListener statsListener_;

    bool isInitialized_ = false;
    bool isLoadingProfile_ = false;
    unsigned loads_ = 0;  // counts loads, so that a stopped load's late failure is ignored
    engine::SequenceHandle loadUserProfileRoutine_;
    engine::SequenceHandle saveMessagingTokensRoutine_;
    bool savingMessagingTokens_ = false;
};

}  // namespace VXH
