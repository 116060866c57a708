/*
 * Loads the game data, from the device cache when the cloud's stamp confirms it and from the cloud
 * otherwise, and keeps the local profile and the scriptables up to date. GetGameData starts
 * LoadRoutine, which goes on through OnStamp or CloudRead and ends in Loaded or Failed; the
 * callbacks, the data and the last stamp wait in members between those steps. Loading does not
 * touch the scriptables: UpdateBaseVariables and RefreshScriptables are separate calls, to be made
 * once the game data or the profile is there.
 */
#include "profile/GameStatics.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "common/MainThreadDispatcher.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "interfaces/menus/ISplashScreen.h"
#include "online/analytics/AdjustWrapper.h"
#include "online/connectivity/ConnectivityTest.h"
#include "online/manager/FirebaseManager.h"
#include "platform/native/NativeDevice.h"
#include "platform/prefs/Preferences.h"
#include "profile/Equations.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace {

// What a new player starts with; every piece at level 1.
constexpr std::string_view kNewPlayerCar = "LaraCar";
constexpr std::string_view kNewPlayerWeapon = "Damage_Common_FastMachineGun";
constexpr std::string_view kNewPlayerArmor = "Armor_Common_BasicArmor";
constexpr int kNewPlayerLevel = 1;

constexpr int kSplashScene = 0;

using Brackwyn::OnlineManager::FirebaseDatabaseClient;
using Brackwyn::OnlineManager::FirebaseManager;

// Polled by the sequences below; a manager that does not exist yet counts as not ready, so they go
// on waiting.
bool BackendReady() {
    const FirebaseManager* manager = FirebaseManager::Instance();
    return manager != nullptr && manager->IsInitialized();
}

// Two to four dot-separated whole numbers, or none.
std::optional<std::vector<long>> VersionParts(std::string_view text) {
    std::vector<long> parts;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        long value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character that is no digit, so the check on end refuses
        // "1.2b"; the empty part refuses "1..2", and the sign check refuses "1.-2".
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0) {
            return std::nullopt;
        }
        parts.push_back(value);
        // Without a further dot, the part just read was the rest of the text.
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
    }
    if (parts.size() < 2 || parts.size() > 4) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace

std::string GameStatics::GameDataPath() {
    return "GameSettings/" + std::string(GameSettingsVersion) + "/GameData";
}

std::string GameStatics::GameDataStatePath() {
    // The stamp lies inside the game data document, so it can be read without fetching the rest.
    return GameDataPath() + "/State";
}

void GameStatics::SetIsGameDataLoaded(bool loaded) {
    // Set before the splash screen is called, so that anything it runs sees the new value. The
    // splash screen is called for a failed load too, since Failed comes through here with false.
    isGameDataLoaded_ = loaded;
    if (engine::Engine::Get().ActiveScene().BuildIndex() == kSplashScene) {
        if (ISplashScreen* splash = ISplashScreen::Instance()) {
            splash->LoadNextScene();
        }
    }
}

// With no value returned, LoadRoutine skips the stamp and reads the whole document from the cloud.
std::optional<::GameData> GameStatics::LocalGameData() {
    platform::Preferences& preferences = platform::Preferences::Device();
    if (!preferences.HasKey(kCacheKey)) {
        return std::nullopt;
    }
    Brackwyn::Common::RecordResult<::GameData> cached =
        Brackwyn::Common::RecordJson::Read<::GameData>(preferences.GetString(kCacheKey));
    if (!cached) {
        GeneralDebugLogger.LogError("[GameStatics]: The cached game data does not parse (" + cached.error +
                                    "), so it is read again.");
    }
    return std::move(cached.value);
}

void GameStatics::SetLocalGameData(const ::GameData& data) {
    const Brackwyn::Common::RecordResult<std::string> json = Brackwyn::Common::RecordJson::Write(data);
    if (!json) {
        GeneralDebugLogger.LogError("[GameStatics]: The game data cannot be cached: " + json.error);
        // Whatever was cached before stays in place.
        return;
    }
    platform::Preferences& preferences = platform::Preferences::Device();
    preferences.SetString(kCacheKey, *json.value);
    preferences.Save();
}

void GameStatics::GetGameData(Brackwyn::VoidCallback onComplete, Brackwyn::VoidCallback onFailed) {
    // The callbacks are not cleared after use: a later stamp that leads to Loaded calls them
    // again, and a new GetGameData replaces them.
    onComplete_ = std::move(onComplete);
    onFailed_ = std::move(onFailed);
    StartSequence(LoadRoutine());
}

engine::Sequence GameStatics::LoadRoutine() {
    co_await engine::WaitUntil(BackendReady);
    // An answer left from an earlier attempt would let the wait below pass at once.
    connected_.reset();
    // The callbacks can arrive after this object is gone, so they hold this reference and test it
    // before use.
    engine::Ref<GameStatics> self(*this);
    ConnectivityTest::CheckInternetConnection([self](bool connected) {
        // Handed to the main thread before it is stored, whichever thread the check answers on.
        Brackwyn::Common::MainThreadDispatcher::Invoke([self, connected] {
            if (self) {
                self->connected_ = connected;
            }
        });
    });
    // Only `this` in the awaited predicate: GCC 12 may destroy a richer capture there twice.
    co_await engine::WaitUntil([this] { return connected_.has_value(); });
    if (!*connected_) {
        Failed("[GameStatics]: FailedToLoadGameData no internet connection!");
        co_return;
    }
    // Read before the stamp is asked for, because OnStamp compares the stamp with it.
    GameData = LocalGameData();
    if (!GameData) {
        StartSequence(CloudRead());
        co_return;
    }
    if (stampListener_.IsActive()) {
        // A retry: the stamp is followed already, so its last answer decides, or its first will.
        if (lastStamp_) {
            OnStamp(*lastStamp_);
        }
        co_return;
    }
    stampListener_ = FirebaseDatabaseClient::GetDataFromLocation<GameDataState>(
        GameDataStatePath(),
        [self](const std::optional<GameDataState>& stamp) {
            if (self) {
                // Kept before it is acted on, so that a retry can decide by it without a new
                // listener.
                self->lastStamp_ = stamp;
                self->OnStamp(stamp);
            }
        },
        [self] {
            // Without a stamp the cache cannot be confirmed, so the whole document is fetched.
            if (self) {
                self->StartSequence(self->CloudRead());
            }
        },
        true, false);
}

void GameStatics::OnStamp(const std::optional<GameDataState>& stamp) {
    // The cache counts only when its timestamp equals the stamp's and the stamp allows its use.
    // With 100 cached, a stamp of 120 leads to a cloud read, and so does a stamp of 100 with
    // UseCache off.
    if (stamp && GameData && stamp->Timestamp == GameData->State.Timestamp && stamp->UseCache) {
        GeneralDebugLogger.Log("[GameStatics]: GameDataLoaded from Cache");
        Loaded();
        return;
    }
    StartSequence(CloudRead());
}

engine::Sequence GameStatics::CloudRead() {
    // Passes straight through when the backend is still ready, as it normally is after
    // LoadRoutine's own wait.
    co_await engine::WaitUntil(BackendReady);
    GeneralDebugLogger.Log("[GameStatics]: Fetching GameData");
    // The sequence ends once the request is made, so the answer must not rely on this object still
    // being alive.
    engine::Ref<GameStatics> self(*this);
    FirebaseDatabaseClient::GetDataFromLocation<::GameData>(
        GameDataPath(),
        [self](const std::optional<::GameData>& document) {
            if (!self) {
                return;
            }
            GeneralDebugLogger.Log("[GameStatics]: GameDataLoaded from Cloud");
            // An absent document becomes default data and ends in Loaded, not in Failed.
            self->GameData = document.value_or(::GameData{});
            SetLocalGameData(*self->GameData);
            self->Loaded();
        },
        [self] {
            if (self) {
                self->Failed("[GameStatics]: FailedToLoadGameData");
            }
        },
        false, false);
}

void GameStatics::Loaded() {
    FailedToLoadGameData = false;
    // The flags are set before the callback runs, so the callback sees the finished state. Failed
    // keeps the same order.
    SetIsGameDataLoaded(true);
    if (onComplete_) {
        onComplete_();
    }
}

void GameStatics::Failed(std::string_view line) {
    GeneralDebugLogger.LogError(line);
    FailedToLoadGameData = true;
    SetIsGameDataLoaded(false);
    if (onFailed_) {
        onFailed_();
    }
}

void GameStatics::UpdateBaseVariables() {
    // Before the data is loaded nothing changes, and the built-in values stay in force.
    if (!GameData) {
        return;
    }
    Equations::XPBase = GameData->Globals.XPBase;
    if (CarsSciptable) {
        CarsSciptable->UpdateBaseVariables(GameData->Cars);
    }
    if (DropsScriptable) {
        DropsScriptable->UpdateArmorBaseVariables(GameData->Armors);
        DropsScriptable->UpdateWeaponsBaseVariables(GameData->Weapons);
    }
}

void GameStatics::RefreshScriptables() {
    const VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer();
    if (player == nullptr) {
        GeneralDebugLogger.LogError("[GameStatics]: No profile is loaded, so there is nothing to refresh.");
        return;
    }
    const VXH::ProfileStats& stats = player->ProfileStats;
    if (InventoryScriptable) {
        InventoryScriptable->RefreshInventoryFromProfile(stats.Inventory, stats.Gems, stats.Gold, stats.XP);
        // Armour may be missing or have an empty id; in both cases the inventory's selection is
        // not refreshed with it.
        if (stats.EquippedArmor && !stats.EquippedArmor->ID.empty()) {
            InventoryScriptable->RefreshSelectedItem(*stats.EquippedArmor);
        }
        // Every profile is made with a weapon equipped; a stored one without it still loads.
        if (stats.EquippedWeapon) {
            InventoryScriptable->RefreshSelectedItem(*stats.EquippedWeapon);
        }
    }
    if (CarsSciptable) {
        CarsSciptable->OwnedCars = stats.OwnedCars;
        // Replacing the list alone would leave the cars at their old levels.
        CarsSciptable->LoadOwnedCars();
    }
}

// Commas and line ends both separate, so "a,b\nc" gives three names. They are added to those
// already in Names, and empty pieces are kept.
void GameStatics::ReadCSV(const TextAsset& asset) {
    std::string_view text = asset.text;
    while (true) {
        const std::size_t separator = text.find_first_of(",\n");
        Names.emplace_back(text.substr(0, separator));
        if (separator == std::string_view::npos) {
            return;
        }
        text.remove_prefix(separator + 1);
    }
}

bool GameStatics::IsVersionLessThanRemote(std::string_view remoteVersion) {
    return IsVersionLess(CurrentVersion(), remoteVersion);
}

// Parts are compared as numbers from the left, so 1.9.0 is below 1.10.0, which a comparison of the
// texts would turn round. Equal versions give false.
bool GameStatics::IsVersionLess(std::string_view version, std::string_view remoteVersion) {
    const std::optional<std::vector<long>> mine = VersionParts(version);
    const std::optional<std::vector<long>> remote = VersionParts(remoteVersion);
    if (!mine || !remote) {
        GeneralDebugLogger.LogError("[GameStatics]: \"" + std::string(version) + "\" or \"" +
                                    std::string(remoteVersion) +
                                    "\" is no version, so no update is asked for.");
        return false;
    }
    // A missing part ranks below any present one: 1.2 is below 1.2.0.
    return std::lexicographical_compare(mine->begin(), mine->end(), remote->begin(), remote->end());
}

GameStatics* GameStatics::Instance() {
    // Null when there is no instance or when it is another kind of IGameStatics.
    return dynamic_cast<GameStatics*>(IGameStatics::Instance());
}

void GameStatics::WakeStep() {
    ClaimInstance();
    // A second object stops here, before it touches the device settings, the language listeners or
    // the names.
    if (IsDifferentFromInstanceObject()) {
        return;
    }
    platform::NativeDevice::Device().SetScreenNeverSleeps();
    // Drops the listeners added so far, so code that wants language changes must subscribe after
    // this.
    ILanguageSelector::OnLanguageChanged().Clear();
    Brackwyn::OnlineManager::AdjustWrapper::InitializeSDK();
    if (AiNamesTxtFile) {
        ReadCSV(*AiNamesTxtFile);
    }
}

const Item* GameStatics::GetItem(std::string_view id) const {
    return DropsScriptable ? DropsScriptable->GetItem(id) : nullptr;
}

IGameStatics::EquippedIDs GameStatics::Equipped() const {
    return {std::string(kNewPlayerCar), std::string(kNewPlayerWeapon), std::string(kNewPlayerArmor)};
}

IGameStatics::InventoryItem GameStatics::FindItem(std::string_view id) const {
    return {DropsScriptable ? DropsScriptable->GetItem(id) : nullptr, kNewPlayerLevel};
}

CarStatsScriptable* GameStatics::FindCarInOriginal(std::string_view id) const {
    return CarsSciptable ? CarsSciptable->FindCarInOriginal(id) : nullptr;
}

// Positions match the catalogue, empty entries included, so an index from CarsData::ReturnCarIndex
// fits this list too.
std::vector<CarStatsScriptable*> GameStatics::TotalCars() const {
    std::vector<CarStatsScriptable*> cars;
    if (CarsSciptable) {
        for (const engine::AssetRef<CarStatsScriptable>& car : CarsSciptable->TotalCars) {
            cars.push_back(car.Get());
        }
    }
    return cars;
}

std::string GameStatics::DisplayName() const {
    const VXH::CollectiveProfile* local = VXH::VXHProfile::LocalPlayer();
    return local != nullptr ? local->ProfileData.MiniProfile.DisplayName : std::string();
}

// Changes only the profile in memory; unlike CreditDroppedGold it stages no transaction.
void GameStatics::AddToLocalWallet(int gold, int gems) {
    if (VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer()) {
        player->ProfileStats.Gold += gold;
        player->ProfileStats.Gems += gems;
    }
}

void GameStatics::CreditDroppedItem(const Item& item, int amount) {
    // Staged before the profile is looked up, so the pickup is recorded even when no profile is
    // loaded.
    VXH::TransactionManager::Instance().StagePickedUpItem(item.ID);
    VXH::CollectiveProfile* profile = VXH::VXHProfile::LocalPlayer();
    if (profile == nullptr) {
        return;
    }
    // Slots are matched by the id the drops catalogue gives the item; its own id is used only when
    // there is no catalogue.
    const std::string id = DropsScriptable ? DropsScriptable->GetId(item) : item.ID;
    std::vector<VXH::InventorySlotData>& inventory = profile->ProfileStats.Inventory;
    const auto slot = std::find_if(inventory.begin(), inventory.end(),
                                   [&id](const VXH::InventorySlotData& entry) { return entry.ID == id; });
    if (slot == inventory.end()) {
        inventory.emplace_back(id, std::vector<VXH::InventorySlot::ItemAmount>{{amount, item.Level}});
        return;
    }
    // A slot keeps one amount per level. With two pieces of level 1 held, another of level 1 makes
    // that entry 3, while one of level 3 adds a new entry of 1.
    const auto level = std::find_if(slot->Amount.begin(), slot->Amount.end(),
                                    [&item](const auto& entry) { return entry.Level == item.Level; });
    if (level == slot->Amount.end()) {
        slot->Amount.push_back({amount, item.Level});
    } else {
        level->Amount += amount;
    }
}

void GameStatics::CreditDroppedGold(int gold) {
    VXH::TransactionManager::Instance().StageEarnedGold(gold);
    if (VXH::CollectiveProfile* profile = VXH::VXHProfile::LocalPlayer()) {
        profile->ProfileStats.Gold += gold;
    }
}

void GameStatics::RecordDroppedHeart() {
    VXH::TransactionManager::Instance().StagePickedUpHeart();
}

// Does nothing when no profile is loaded, it has no missions, or the id is not among the active
// ones.
void GameStatics::AddMissionTracker(std::string_view missionID, float amount) {
    VXH::CollectiveProfile* profile = VXH::VXHProfile::LocalPlayer();
    if (profile == nullptr || !profile->ProfileStats.Missions) {
        return;
    }
    for (VXH::MissionProgress& mission : profile->ProfileStats.Missions->ActiveMissions) {
        if (mission.ID == missionID) {
            // The fraction is cut off: 2.9 adds 2, and 0.5 adds 0.
            const auto added = static_cast<std::int32_t>(amount);
            // Takes the tracker before and after the step, so it must come before the tracker
            // moves: from 3, adding 2, it gets 3 and 5.
            VXH::TransactionManager::Instance().UpdateMissionTracker(
                {mission.ID, mission.Tracker, mission.Tracker + added});
            mission.Tracker += added;
            return;
        }
    }
}

void GameStatics::Describe(engine::TypeBuilder<GameStatics>& type) {
    type.Base<IGameStatics>()
        .Field("CarsSciptable", &GameStatics::CarsSciptable, engine::Required)
        .Field("DropsScriptable", &GameStatics::DropsScriptable, engine::Required)
        .Field("InventoryScriptable", &GameStatics::InventoryScriptable, engine::Required)
        .Field("AiNamesTxtFile", &GameStatics::AiNamesTxtFile, engine::Required);
}
