/*
 * Brings the signed-in user's record from the database into one static local profile and writes
 * chosen keys of it back. A load runs as a sequence: LoadUserProfile marks the service busy,
 * StartLoad replaces the running sequence, and LoadRoutine awaits three reads before
 * OnPlayerProfileLoaded installs the result or hands over to CreateNewProfile. When changes are
 * still queued, LoadRoutine gives way to PreloadRoutine, which sends them and then starts the load
 * again from the first read. Most entry points are static and reach the component through
 * Instance(), while the profile itself is static state that SetLocalPlayer replaces. The busy flag
 * has to be cleared on each way out of a load, since LoadUserProfile returns at once while it is
 * set.
 */
#include "profile/service/VXHProfile.h"

#include <algorithm>
#include <cstdio>

#include "common/MainThreadDispatcher.h"
#include "engine/core/Random.h"
#include "interfaces/profile/IGameStatics.h"
#include "online/analytics/AdjustWrapper.h"
#include "online/analytics/FirebaseAnalyticsClient.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/manager/FirebaseManager.h"
#include "online/messaging/CloudMessaging.h"
#include "platform/prefs/Preferences.h"
#include "platform/social/SocialNetwork.h"
#include "profile/transactions/TransactionManager.h"

namespace VXH {

namespace {

using Brackwyn::OnlineManager::FirebaseDatabaseClient;
using Brackwyn::OnlineManager::FirebaseManager;
using Brackwyn::SocialNetwork::EmailInfo;
using Brackwyn::SocialNetwork::EmailVerficationStatus;
using Brackwyn::SocialNetwork::MiniProfile;
using Brackwyn::SocialNetwork::PlayerInfo;

// Exclusive upper bound of the draw, so the largest number is 999999 and fits the six digits that
// GuestName prints.
constexpr int kGuestNumbers = 1000000;
// Compared with the stored ActiveTutorialStage: at stage 2 a leftover queue is thrown away, at
// stage 3 it is sent before the load goes on.
constexpr int kLastStageThatClearsTheQueue = 2;  // the tutorial's queue is never sent

// A record that cannot be serialised turns into an empty string here, so callers get no separate
// error to handle.
std::string Json(const auto& record) {
    return Brackwyn::Common::RecordJson::Write(record).value.value_or("");
}

// Hands the raise to the main thread's dispatcher. The event is captured by reference, which holds
// because the events passed in are static members and outlive the queued call.
void Raise(engine::Event<>& event) {
    Brackwyn::Common::MainThreadDispatcher::Invoke([&event] { event.Raise(); });
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

void VXHProfile::Describe(engine::TypeBuilder<VXHProfile>& /*type*/) {}

// The pointer leads into the static optional, so it must not be kept across ForgetLocalPlayer,
// which destroys the profile it points to.
CollectiveProfile* VXHProfile::LocalPlayer() {
    return localPlayer_ ? &*localPlayer_ : nullptr;
}

// The order matters: the profile is installed first because UpdatePlayerInfo works on
// localPlayer_, and the event comes last so that its handlers find the new profile with its info
// already refreshed.
void VXHProfile::SetLocalPlayer(CollectiveProfile profile) {
    localPlayer_ = std::move(profile);
    UpdatePlayerInfo();
    PlayerStatsUpdated.Raise();
}

// Swaps the stats alone and leaves player info and mini profile as they are. Without a local
// profile the stats are dropped and no event is raised.
void VXHProfile::ReplaceProfileStats(ProfileStats stats) {
    if (!localPlayer_) {
        return;
    }
    localPlayer_->ProfileStats = std::move(stats);
    PlayerStatsUpdated.Raise();
}

platform::UserPointer VXHProfile::FirebaseUser() {
    return FirebaseManager::CurrentUser();
}

// The other path helpers build on this one, and it asks for the current user at each call, so a
// path made after a change of user points at the new user's record.
std::string VXHProfile::LocalPlayerDataPath() {
    const platform::UserPointer user = FirebaseUser();
    return user ? std::string(UsersDataPath) + "/" + user->UserId() : std::string(UsersDataPath) + "XXX";
}

// Pads with zeros on the left: 42 becomes "Guest000042". Sixteen characters hold any int with its
// sign and terminator, so even a number outside the drawn range is not cut off.
std::string VXHProfile::GuestName(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", number);
    return "Guest" + std::string(digits);
}

// Makes one entry per provider, in the given order. With a Google provider that has a picture
// followed by one without, both entries get the Google picture; an entry ahead of the first
// recognised picture gets an empty address.
std::vector<EmailInfo> VXHProfile::EmailEntries(const std::vector<platform::UserProvider>& providers,
                                                bool anonymous) {
    std::vector<EmailInfo> entries;
    std::string photo;  // carried on to the next entries, as the first provider's picture serves them all
    for (const platform::UserProvider& provider : providers) {
        if (!provider.photoUrl.empty()) {
            // Either the provider's id or the picture's address may give the source away. A
            // picture from neither source leaves the address carried so far unchanged.
            if (Contains(provider.providerId, "google") || Contains(provider.photoUrl, "google")) {
                photo = provider.photoUrl;
                // The size is part of the address: the five characters "s96-c" become "s520-c",
                // which asks for a larger picture. An address without that part is used as it
                // came.
                if (const std::size_t small = photo.find("s96-c"); small != std::string::npos) {
                    photo.replace(small, 5, "s520-c");
                }
            } else if (Contains(provider.providerId, "facebook") || Contains(provider.photoUrl, "facebook")) {
                photo = provider.photoUrl + "?width=960&height=960";
            }
        }
        entries.push_back({provider.email, provider.providerId, provider.uid, provider.displayName,
                           anonymous ? std::string() : photo, EmailVerficationStatus::Unknown});
    }
    return entries;
}

void VXHProfile::WakeStep() {
    Owner().KeepAcrossLoads();
}

// Takes back the three subscriptions made in Init. Both lists have to stay in step, or a handler
// would remain registered after the component is gone.
void VXHProfile::DestroyStep() {
    Brackwyn::Authentication::FirebaseAuthClient::OnPlayerSignedIn.Remove(&VXHProfile::OnPlayerSignIn);
    Brackwyn::Authentication::FirebaseAuthClient::OnPlayerSignedOut.Remove(&VXHProfile::OnPlayerSignOut);
    ILanguageSelector::OnLanguageChanged().Remove(&VXHProfile::UpdatePlayerLanguage);
}

void VXHProfile::Init() {
    DebugLogger.Log("[PlayerProfile]::Init()");
    // Guards the subscriptions below: Init is reached from the first frame and also from
    // LoadUserProfile, whichever comes first, and the handlers are to be added once.
    if (isInitialized_) {
        return;
    }
    Brackwyn::Authentication::FirebaseAuthClient::OnPlayerSignedIn.Add(&VXHProfile::OnPlayerSignIn);
    Brackwyn::Authentication::FirebaseAuthClient::OnPlayerSignedOut.Add(&VXHProfile::OnPlayerSignOut);
    ILanguageSelector::OnLanguageChanged().Add(&VXHProfile::UpdatePlayerLanguage);
    if (AutoLoadUserProfile) {
        LoadUserProfile();
    }
    isInitialized_ = true;
}

// Starts a load for the current user, initialising the service first if its first frame has not
// come yet. With nobody signed in, or with a load under way, it returns without raising an event,
// so a caller waiting for one should check IsLoadingProfile.
void VXHProfile::LoadUserProfile() {
    DebugLogger.Log("[PlayerProfile]::LoadUserProfile().");
    VXHProfile& service = Instance();
    if (!service.isInitialized_) {
        service.Init();
    }
    const platform::UserPointer user = FirebaseUser();
    if (!user || service.isLoadingProfile_) {
        return;
    }
    service.isLoadingProfile_ = true;
    DebugLogger.Log("[PlayerProfile]::Calling DB.GetDataFromLocation.");
    platform::Preferences::Device().SetString("Last-UID", "Past-" + user->UserId());
    FirebaseManager::CrashlyticsSetUserId(user->UserId());
    service.StartLoad();
}

// Stops the earlier sequence before counting up. Reads that sequence has already sent can still
// answer, and the new count is what lets their failure be told apart.
void VXHProfile::StartLoad() {
    StopSequence(loadUserProfileRoutine_);
    ++loads_;
    loadUserProfileRoutine_ = StartSequence(LoadRoutine());
}

// Sends one read and returns the slot its answer will fill. The success callback shares ownership
// of the slot, so a late answer to a stopped load writes into live memory that nobody looks at any
// more. On failure the slot stays unloaded: the routine waiting on it makes no further progress
// and is stopped by the next StartLoad.
template <class T>
std::shared_ptr<VXHProfile::Read<T>> VXHProfile::StartRead(const std::string& location,
                                                           std::string_view loadedLine) {
    auto read = std::make_shared<Read<T>>();
    // Copied now, because loads_ may have moved on by the time the failure callback compares it.
    const unsigned load = loads_;
    FirebaseDatabaseClient::GetDataFromLocation<T>(
        location,
        [read, line = std::string(loadedLine)](const std::optional<T>& record) {
            read->record = record;
            read->loaded = true;
            DebugLogger.Log(line);
        },
        [load] {
            // A stopped load's read has no say over the load that replaced it.
            if (Instance().loads_ == load) {
                OnLoadPlayerProfileFailed();
            }
        },
        false, true);
    return read;
}

// The waits capture plain pointers to what the routine's frame keeps alive: GCC 12 destroys a
// temporary inside a co_await expression twice, which a captured shared pointer does not survive.
engine::Sequence VXHProfile::LoadRoutine() {
    const auto stats = StartRead<ProfileStats>(LocalPlayerProfileStatsPath(),
                                               "[VXHProfile]::_LoadUserProfile: ProfileStats Loaded");
    co_await engine::WaitUntil([read = stats.get()] { return read->loaded; });
    TransactionManager& queue = TransactionManager::Instance();
    if (!stats->record) {
        DebugLogger.LogError("[VXHProfile]::_LoadUserProfile: ProfileStats null");
        // Without stored stats there is nothing the queued changes could apply to, so they are
        // dropped before the new profile is made.
        if (!queue.Transactions.empty()) {
            queue.Clear();
        }
        OnPlayerProfileLoaded(std::nullopt);
        co_return;
    }
    if (!queue.Transactions.empty()) {
        if (stats->record->ActiveTutorialStage > kLastStageThatClearsTheQueue) {
            // The stats just read do not hold the queued changes yet. This routine ends here
            // without installing anything, and PreloadRoutine starts a fresh one that reads the
            // stats again. The busy flag stays set throughout.
            loadUserProfileRoutine_ = StartSequence(PreloadRoutine());
            co_return;
        }
        queue.Clear();
    }

    const auto info =
        StartRead<PlayerInfo>(LocalPlayerInfoPath(), "[VXHProfile]::_LoadUserProfile: playerInfo Loaded");
    co_await engine::WaitUntil([read = info.get()] { return read->loaded; });
    if (!info->record) {
        DebugLogger.LogError("[VXHProfile]::_LoadUserProfile: playerInfo null");
        // Only the player info is missing: the stats stay as stored, and the info is made anew.
        const platform::UserPointer user = FirebaseUser();
        // The user may have signed out while the reads were under way, and both the name and the
        // path of the new info depend on one.
        if (!user) {
            OnLoadPlayerProfileFailed();
            co_return;
        }
        // Placed in the read's slot as if it had come from the database, so the steps below need
        // no second case and the load does not wait for the write.
        info->record = NewPlayerInfo(*user, NameFor(*user));
        FirebaseDatabaseClient::SetRawJsonDataToLocation(LocalPlayerInfoPath(), Json(*info->record), nullptr,
                                                         nullptr, true);
    }

    const auto mini = StartRead<MiniProfile>(LocalPlayerMiniProfilePath(),
                                             "[VXHProfile]::_LoadUserProfile: miniProfile Loaded");
    co_await engine::WaitUntil([read = mini.get()] { return read->loaded; });
    if (!mini->record) {
        DebugLogger.LogError("[VXHProfile]::_LoadUserProfile: miniProfile null");
        isLoadingProfile_ = false;
        ProfileDataFailedToLoad.Raise();
        co_return;
    }
    // The three parts are moved out of their slots, which are not read again after this point.
    CollectiveProfile loaded;
    loaded.ProfileStats = std::move(*stats->record);
    loaded.PlayerInfo = std::move(*info->record);
    loaded.ProfileData.MiniProfile = std::move(*mini->record);
    OnPlayerProfileLoaded(std::move(loaded));
}

// Sends the queue until a send succeeds or the queue is empty, then begins the load anew. The
// pauses between failed sends run 1, 2, 4, 8, 16 and then 30 seconds, as doubling 16 would pass
// the limit.
engine::Sequence VXHProfile::PreloadRoutine() {
    double pause = kFirstRetrySeconds;
    while (!TransactionManager::Instance().Transactions.empty()) {
        // Empty until an answer comes, then true or false. The callbacks share ownership, so an
        // answer that arrives after this routine was stopped still has somewhere to go.
        auto sent = std::make_shared<std::optional<bool>>();
        TransactionManager::Instance().SaveTransactions([sent] { *sent = true; }, [sent] { *sent = false; });
        // A send that died with its scene never answers: it counts as failed.
        co_await engine::WaitUntil([answer = sent.get()] {
            return answer->has_value() || !TransactionManager::Instance().IsSending();
        });
        // An empty queue ends the loop even without a success, because then nothing is left to
        // send again.
        if (sent->value_or(false) || TransactionManager::Instance().Transactions.empty()) {
            break;
        }
        co_await engine::WaitRealSeconds(static_cast<float>(pause));
        pause = std::min(pause * 2.0, kLongestRetrySeconds);
    }
    // Counts up as StartLoad does, but without stopping the current sequence, since that sequence
    // is this routine itself and it ends right after.
    ++loads_;
    loadUserProfileRoutine_ = StartSequence(LoadRoutine());
}

void VXHProfile::OnLoadPlayerProfileFailed() {
    Instance().isLoadingProfile_ = false;
    Raise(PlayerProfileFailedToLoad);
    DebugLogger.LogError("[VXHProfile]::LoadUserProfile : Failed to load player profile.");
}

// Takes the outcome of a load: no profile leads to creation, one without a user id is refused,
// anything else is installed. The busy flag stays set on the creation path until the database has
// answered.
void VXHProfile::OnPlayerProfileLoaded(std::optional<CollectiveProfile> loadedProfile) {
    VXHProfile& service = Instance();
    if (!loadedProfile) {
        DebugLogger.Log("[VXHProfile]::OnPlayerProfileLoaded : New user, calling CreateNewProfile()...");
        service.CreateNewProfile();
        return;
    }
    if (loadedProfile->ProfileData.MiniProfile.UserId.empty()) {
        DebugLogger.LogError(
            "[VXHProfile]:: LoadUserProfile: Failed to load ProfileData checking profile version.\n" +
            loadedProfile->ProfileData.ToString());
        Raise(ProfileDataFailedToLoad);
        service.isLoadingProfile_ = false;
        return;
    }
    // Marks the stored record as being in use on this device. Only the stored key is written; the
    // local stats keep the id that was read.
    if (const std::string device = ThisDeviceId(); loadedProfile->ProfileStats.CurrentDeviceID != device) {
        FirebaseDatabaseClient::SetValue(LocalPlayerProfileStatsPath() + "/CurrentDeviceID", device, nullptr,
                                         nullptr, true);
    }
    DebugLogger.Log(
        "[VXHProfile]::OnPlayerProfileLoaded : Player profile loaded successfully. Display Name= " +
        loadedProfile->ProfileData.MiniProfile.DisplayName + ",");
    // Read out before the profile is moved into SetLocalPlayer, after which loadedProfile no
    // longer holds usable values.
    const bool debugLogging = loadedProfile->ProfileData.MiniProfile.EnableDebugLogging;
    SetLocalPlayer(std::move(*loadedProfile));
    DebugLogger.Log("[VXHProfile]::OnPlayerProfileLoaded : Local display name= " +
                    localPlayer_->ProfileData.MiniProfile.DisplayName + ",");
    // Cleared before the event is raised, so a handler of PlayerProfileLoaded sees the load as
    // finished and may start another.
    service.isLoadingProfile_ = false;
    service.StartSavingMessagingTokens();
    Brackwyn::Common::BwDebugLogger::ForceOn = debugLogging;
    PlayerProfileLoaded.Raise();
}

// A user without a name gets a drawn guest name, which is also stored with the sign-in service so
// that a later call can find it there. GuestNumberDraw, when set, takes the place of the random
// draw and makes the name predictable.
std::string VXHProfile::NameFor(const platform::CloudUser& user) {
    std::string name = user.DisplayName();
    if (name.empty()) {
        name = GuestName(GuestNumberDraw ? GuestNumberDraw() : engine::Random::Range(0, kGuestNumbers));
        SetAuthDisplayName(name);
    }
    return name;
}

PlayerInfo VXHProfile::NewPlayerInfo(const platform::CloudUser& user, const std::string& name) {
    PlayerInfo info;
    info.PlayerName = name;
    info.TimeCreated = info.LastLogin = Brackwyn::JDateTime::NowTimestamp();
    info.GameVersion = std::string(IGameStatics::CurrentVersion());
    info.EmailAddresses = EmailEntries(user.Providers(), user.IsAnonymous());
    return info;
}

// Builds the whole record locally and installs it before the database has answered, so LocalPlayer
// is usable at once. If the user is gone by now, the load ends without an event.
void VXHProfile::CreateNewProfile() {
    const platform::UserPointer user = FirebaseUser();
    if (!user) {
        isLoadingProfile_ = false;
        return;
    }
    const std::string name = NameFor(*user);
    CollectiveProfile profile;
    profile.ProfileData.MiniProfile.DisplayName = name;
    profile.ProfileData.MiniProfile.UserId = user->UserId();
    profile.PlayerInfo = NewPlayerInfo(*user, name);
    profile.ProfileStats.InitStats();
    SetLocalPlayer(std::move(profile));
    // Passes the installed profile, since the local variable has been moved from. SetLocalPlayer
    // has also refreshed its player info, so the stored record starts with the same values. A
    // failed write clears the busy flag and leaves the local profile in place.
    FirebaseDatabaseClient::SetRawJsonDataToLocation(
        LocalPlayerDataPath(), *localPlayer_, &VXHProfile::OnNewProfileCreated,
        [] {
            DebugLogger.LogError(
                "[VXHProfile]::CreateNewProfile : Failed to create a new "
                "profile for the player.");
            Instance().isLoadingProfile_ = false;
        },
        true);
}

// Runs once the new record is stored: it ends the load, reports the creation to the analytics
// services, and raises the event last. The user is asked for again because a sign-out may have
// happened meanwhile, in which case the id is empty.
void VXHProfile::OnNewProfileCreated() {
    const platform::UserPointer user = FirebaseUser();
    const std::string uid = user ? user->UserId() : std::string();
    DebugLogger.Log("[VXHProfile]::CreateNewProfile : New profile created successfully.");
    DebugLogger.Log("[VXHProfile]::CreateNewProfile : No old profile found for this player (" + uid + ").");
    VXHProfile& service = Instance();
    service.isLoadingProfile_ = false;
    Brackwyn::OnlineManager::FirebaseAnalyticsClient::SetUserId(uid);
    Brackwyn::OnlineManager::FirebaseAnalyticsClient::LogEvent("CreatedProfile", true);
    platform::SocialNetwork::Device().LogAppEvent({"CreatedProfile", std::nullopt, {}});
    Brackwyn::OnlineManager::AdjustWrapper::LogEvent("CreatedProfile");
    service.StartSavingMessagingTokens();
    PlayerProfileNewlyCreated.Raise();
}

// Refreshes the info first and then writes five keys separately. Writing the whole PlayerInfo
// instead would also overwrite keys this method has no reason to touch, such as the name.
void VXHProfile::UpdatePlayerInfo() {
    if (!localPlayer_) {
        return;
    }
    PlayerInfo& info = localPlayer_->PlayerInfo;
    info.UpdateData();
    const std::string path = LocalPlayerDataPath() + "/PlayerInfo";
    FirebaseDatabaseClient::SetRawJsonDataToLocation(path + "/LastLogin", Json(info.LastLogin), nullptr,
                                                     nullptr, true);
    FirebaseDatabaseClient::SetRawJsonDataToLocation(path + "/PlayerDevices", Json(info.PlayerDevices),
                                                     nullptr, nullptr, true);
    FirebaseDatabaseClient::SetValue(path + "/GameVersion", info.GameVersion, nullptr, nullptr, true);
    FirebaseDatabaseClient::SetValue(path + "/OneSignalId", info.OneSignalId, nullptr, nullptr, true);
    // Stored as the number of the enum value, so reordering CurrentScheme's values would change
    // what existing records mean.
    FirebaseDatabaseClient::SetValue(path + "/CurrentScheme", static_cast<int>(info.CurrentScheme), nullptr,
                                     nullptr, true);
}

// Rebuilds the stored provider list from the current user and replaces it whole, which also
// removes entries of providers no longer linked. The list in the local profile is not changed.
void VXHProfile::UpdatePlayerProviders() {
    const platform::UserPointer user = FirebaseUser();
    if (!user) {
        return;
    }
    nlohmann::ordered_json entries = EmailEntries(user->Providers(), user->IsAnonymous());
    FirebaseDatabaseClient::SetRawJsonDataToLocation(LocalPlayerDataPath() + "/PlayerInfo/EmailAddresses",
                                                     entries.dump(), nullptr, nullptr, true);
}

// Relies on the local list matching the stored one index by index: with two flags present, a third
// is appended and written to ProfileFlags/2. A flag already in the list returns early and writes
// nothing.
void VXHProfile::RecordFlag(ProfileStats::Flags flag) {
    if (!localPlayer_) {
        return;
    }
    std::vector<std::string>& flags = localPlayer_->ProfileStats.ProfileFlags;
    const std::string name(engine::EnumName(flag));
    if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
        return;
    }
    flags.push_back(name);
    FirebaseDatabaseClient::SetValue(
        LocalPlayerProfileStatsPath() + "/ProfileFlags/" + std::to_string(flags.size() - 1), name, nullptr,
        nullptr, true);
}

void VXHProfile::SetNewName(const std::string& newName) {
    if (!localPlayer_) {
        return;
    }
    const std::vector<std::string>& flags = localPlayer_->ProfileStats.ProfileFlags;
    if (std::find(flags.begin(), flags.end(), engine::EnumName(ProfileStats::Flags::AssignedName)) !=
        flags.end()) {
        return;
    }
    // Recorded ahead of the name, as this flag is what makes a further call return early. The name
    // then goes to the player info, the mini profile and the sign-in service, which must agree.
    RecordFlag(ProfileStats::Flags::AssignedName);
    localPlayer_->PlayerInfo.PlayerName = newName;
    localPlayer_->ProfileData.MiniProfile.DisplayName = newName;
    FirebaseDatabaseClient::SetValue(LocalPlayerInfoPath() + "/PlayerName", newName, nullptr, nullptr, true);
    FirebaseDatabaseClient::SetValue(LocalPlayerMiniProfilePath() + "/DisplayName", newName, nullptr, nullptr,
                                     true);
    SetAuthDisplayName(newName);
}

// With a local stage of 1 and an added value of 1, the stored stage becomes 2. Calling again
// before the local stats are replaced stores 2 again, not 3.
void VXHProfile::UpdateTutorialProgress(int addedValue) {
    if (!localPlayer_) {
        return;
    }
    FirebaseDatabaseClient::SetValue(LocalPlayerProfileStatsPath() + "/ActiveTutorialStage",
                                     localPlayer_->ProfileStats.ActiveTutorialStage + addedValue, nullptr,
                                     nullptr, true);
}

// Changes the sign-in service's name and the local display name, and unlike SetNewName it neither
// writes to the database nor checks or sets the AssignedName flag.
void VXHProfile::UpdatePlayerName(const std::string& newName) {
    SetAuthDisplayName(newName);
    if (localPlayer_) {
        localPlayer_->ProfileData.MiniProfile.DisplayName = newName;
    }
}

// Does nothing until the manager and its auth client exist and somebody is signed in, so callers
// need no checks of their own.
void VXHProfile::SetAuthDisplayName(const std::string& name) {
    if (const FirebaseManager* manager = FirebaseManager::Instance();
        manager != nullptr && manager->FirebaseAuthDI() != nullptr && FirebaseUser()) {
        manager->FirebaseAuthDI()->UpdateDisplayName(name);
    }
}

std::string VXHProfile::ThisDeviceId() {
    return Brackwyn::SocialNetwork::DeviceInfo::OfThisDevice().DeviceId;
}

// Listens to the stored stats and installs each record that comes. Calls made before the first
// answer are ignored, and the handle is kept in a static member so that the listener outlasts this
// call.
void VXHProfile::UpdatePlayerStats() {
    if (isUpdatePlayerStatsCalled_) {
        return;
    }
    isUpdatePlayerStatsCalled_ = true;
    statsListener_ = FirebaseDatabaseClient::GetDataFromLocation<ProfileStats>(
        LocalPlayerProfileStatsPath(),
        [](const std::optional<ProfileStats>& stats) {
            isUpdatePlayerStatsCalled_ = false;
            if (!stats) {
                return;
            }
            // Claims a record that names no device yet. One that names another device is left
            // alone here; OnPlayerProfileLoaded takes that over.
            if (stats->CurrentDeviceID.empty()) {
                FirebaseDatabaseClient::SetValue(LocalPlayerProfileStatsPath() + "/CurrentDeviceID",
                                                 ThisDeviceId(), nullptr, nullptr, true);
            }
            ReplaceProfileStats(*stats);
        },
        nullptr, true, true);
}

// Reads the mini profile back after creation, replaces the local copy and sets the server's mark.
// onComplete runs after the mark has been sent, without waiting for it to be stored.
void VXHProfile::UpdateNewlyCreatedProfile(Brackwyn::VoidCallback onComplete,
                                           Brackwyn::VoidCallback onFailed) {
    FirebaseDatabaseClient::GetDataFromLocation<MiniProfile>(
        LocalPlayerMiniProfilePath(),
        [onComplete](const std::optional<MiniProfile>& mini) {
            if (!mini || !localPlayer_) {
                return;
            }
            localPlayer_->ProfileData.MiniProfile = *mini;
            // Past the client's gate: the server reads this mark as the end of the account's creation.
            if (const FirebaseManager* manager = FirebaseManager::Instance();
                manager != nullptr && manager->FirebaseDatabaseDI() != nullptr) {
                manager->FirebaseDatabaseDI()
                    ->Reference(LocalPlayerProfileStatsPath() + "/FinishedCreatingAccount")
                    .SetValue(true);
            }
            if (onComplete) {
                onComplete();
            }
        },
        std::move(onFailed), false, true);
}

void VXHProfile::StartSavingMessagingTokens() {
    // One wait at a time, however often a profile is installed.
    if (!saveMessagingTokensRoutine_.Running()) {
        saveMessagingTokensRoutine_ = StartSequence(SaveMessagingTokens());
    }
}

// Waits for the messaging id for as long as it takes, then stores it for whichever player is local
// at that moment rather than the one present when the wait began.
engine::Sequence VXHProfile::SaveMessagingTokens() {
    DebugLogger.Log("[VXHProfile]::SaveMessagingTokens().");
    co_await engine::WaitUntil([] { return !Brackwyn::OnlineManager::CloudMessaging::OneSignalId.empty(); });
    DebugLogger.Log(
        "[VXHProfile]::SaveMessagingTokens: OneSignalId received. Calling UpdateMessagingTokens().");
    UpdateMessagingTokens(Brackwyn::OnlineManager::CloudMessaging::OneSignalId);
}

void VXHProfile::UpdateMessagingTokens(const std::string& oneSignalId) {
    if (!localPlayer_) {
        return;
    }
    localPlayer_->PlayerInfo.OneSignalId = oneSignalId;
    FirebaseDatabaseClient::SetValue(LocalPlayerDataPath() + "/PlayerInfo/OneSignalId", oneSignalId, nullptr,
                                     nullptr, true);
}

void VXHProfile::OnPlayerSignIn() {
    if (AutoLoadUserProfile) {
        LoadUserProfile();
    }
}

// Installs a blank profile instead of removing the old one, so LocalPlayer stays non-null after a
// sign-out. Code that needs to know whether somebody is signed in has to ask FirebaseUser.
void VXHProfile::OnPlayerSignOut() {
    SetLocalPlayer(CollectiveProfile{});
    localPlayer_->ProfileStats.InitStats();
}

// Writes the language as its enum number into the mini profile, so the order of Language's values
// is part of the stored format.
void VXHProfile::UpdatePlayerLanguage(Language language) {
    if (localPlayer_) {
        FirebaseDatabaseClient::SetValue(LocalPlayerMiniProfilePath() + "/SelectedLanguage",
                                         static_cast<int>(language), nullptr, nullptr, true);
    }
}

}  // namespace VXH
