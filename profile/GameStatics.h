#pragma once
// The process-wide holder of what every scene needs, kept across scene loads from the splash scene
// on: the 3D sound settings and the item catalogue of IGameStatics, which combat reads, the cars
// catalogue, from which a match takes the equipped car, the inventory, the names of the versus
// mode's computer players and the versions the cloud functions are told.
//
// Until the local profile is kept here, the equipment is a new player's: the first car at level 1
// with the common machine gun and the basic armour, each at level 1.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/BwDebugLogger.h"
#include "common/Callbacks.h"
#include "common/Singleton.h"
#include "common/rules/GameDataRecords.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Sequence.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/Drops.h"
#include "online/database/FirebaseDatabaseClient.h"
#include "profile/CarsData.h"
#include "profile/TextAsset.h"
#include "profile/gamedata/GameData.h"
#include "profile/inventory/Inventory.h"
#include "profile/service/ProfileStageRecords.h"

class GameStatics : public Brackwyn::Common::InstancerPersistant<GameStatics, IGameStatics> {
public:
    static void Describe(engine::TypeBuilder<GameStatics>& type);

    // The settings version of every cloud-function request and every transaction.
    static constexpr std::string_view GameSettingsVersion = "v5";

    static constexpr std::string_view kCacheKey = "Cache_GameData";

    // The scenes by build index.
    enum Scenes { SplashScreen = 0, MainMenu = 1, GameScene = 2, TutorialScene = 3, PVPScene = 4 };

    // The tutorial's stages; a profile below this has not finished it.
    static constexpr int TutorialStagesCount = VXH::ProfileStageRecords::kTutorialStagesCount;
    // The play and versus presses since the last interstitial, shared by both buttons for the process.
    static inline int PlayInterstitialsViewed = 0;

    // The general logger, which the online services below the statics write through too.
    static inline Brackwyn::Common::BwDebugLogger& GeneralDebugLogger =
        Brackwyn::Common::BwDebugLogger::General();

    engine::AssetRef<CarsData> CarsSciptable;         // the cars catalogue
    engine::AssetRef<Drops> DropsScriptable;          // the item catalogue
    engine::AssetRef<Inventory> InventoryScriptable;  // the player's holdings
    engine::AssetRef<TextAsset> AiNamesTxtFile;       // the computer players' names, by "," or line
    std::vector<std::string> Names;                   // read from AiNamesTxtFile at the start

    bool FailedToLoadGameData = false;   // the last load failed
    std::optional<::GameData> GameData;  // the document, once loaded

    // The game data's database locations: the document and its stamp.
    static std::string GameDataPath();
    static std::string GameDataStatePath();

    bool IsGameDataLoaded() const { return isGameDataLoaded_; }
    // While the splash scene is active, also asks the start-up to go on.
    void SetIsGameDataLoaded(bool loaded);

    // The device's copy of the last document read from the database; none when there is none or
    // it does not parse (the reason in the log). Writing saves the device store at once.
    static std::optional<::GameData> LocalGameData();
    static void SetLocalGameData(const ::GameData& data);

    // Loads the game data: the device's copy while the stored stamp says it is current, else the
    // document, which is then kept on the device. The stamp stays followed for the process, and a
    // change of it loads again. There is one loader: a later call replaces the two actions, which
    // every later load runs, and reuses the stamp it follows.
    void GetGameData(Brackwyn::VoidCallback onComplete, Brackwyn::VoidCallback onFailed);
    // Pushes the loaded document's base values into the formulas and the cars catalogue.
    void UpdateBaseVariables();

    // Mirrors the local profile into the inventory and the cars catalogue; once the profile has
    // loaded, and again after it was loaded anew. Without a local profile nothing changes, logged.
    void RefreshScriptables();
    // Appends every piece of the text between a "," or a line break to Names, an empty one too.
    void ReadCSV(const TextAsset& asset);

    // True when this build's version is below `remoteVersion`: two to four dot-separated numbers,
    // compared from the left, a missing one below any present one. A text that is no version is
    // logged and never counts as newer.
    static bool IsVersionLessThanRemote(std::string_view remoteVersion);
    static bool IsVersionLess(std::string_view version, std::string_view remoteVersion);

    // The live instance, or null before the splash scene has made it.
    static GameStatics* Instance();

    const Drops* DropsCatalogue() const override { return DropsScriptable.Get(); }

    // The one copy's one-time start: the screen is kept awake; every language listener of an earlier
    // start is let go, so the selectors and the profile of this process listen from here on; the
    // attribution service starts, and the names are read.
    void WakeStep() override;

    const Item* GetItem(std::string_view id) const override;

    EquippedIDs Equipped() const override;
    // The catalogue's item of that id at the level in use; no item when the catalogue lacks it.
    InventoryItem FindItem(std::string_view id) const override;
    CarStatsScriptable* FindCarInOriginal(std::string_view id) const override;
    std::vector<CarStatsScriptable*> TotalCars() const override;
    std::string DisplayName() const override;
    void AddToLocalWallet(int gold, int gems) override;

    // The run's loot: the local profile and the run's record of the transaction queue alike.
    void CreditDroppedItem(const Item& item, int amount) override;
    // Adds to the local profile's inventory at the item's level, recording nothing.
    static void AddToInventory(const Item& item, int amount);
    int LocalGold() const override;
    int LocalGems() const override;
    void CreditDroppedGold(int gold) override;
    void RecordDroppedHeart() override;
    void AddMissionTracker(std::string_view missionID, float amount) override;
    // The loaded game data's, else the default.
    int GoldStackAmount() const override {
        return (GameData ? GameData->Globals : GlobalVariables{}).GoldStackAmount;
    }

private:
    engine::Sequence LoadRoutine();
    engine::Sequence CloudRead();
    void OnStamp(const std::optional<GameDataState>& stamp);
    void Loaded();
    void Failed(std::string_view line);

    bool isGameDataLoaded_ = false;
    std::optional<bool> connected_;  // the connectivity answer of the running load
    Brackwyn::VoidCallback onComplete_;
    Brackwyn::VoidCallback onFailed_;
    Brackwyn::OnlineManager::DatabaseListener stampListener_;
    std::optional<std::optional<GameDataState>> lastStamp_;  // the last stamp the listener brought
};
