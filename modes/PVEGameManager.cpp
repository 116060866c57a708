/*
 * Runs a wave-mode match on top of the base match manager. StartStep settles the run's stage
 * first, and currentStageData then feeds the later steps: InitializeMap takes the maps from it and
 * SpawnPlayer the imposed equipment, if there is any. StartGame readies the drops and the enemy
 * catalogue before the base builds the match, and hooks the user's car to the wave rules
 * afterwards. Between rounds IncrementMaps swaps the active map and carries the car over to it.
 */
#include "modes/PVEGameManager.h"

#include <algorithm>

#include "combat/armor/ArmorScriptable.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/IStageRecords.h"
#include "modes/MapScript.h"
#include "modes/WaveManager.h"

namespace {

constexpr std::string_view kFirstRunFlag = "EnteredFirstRun";

}  // namespace

PVEGameManager* PVEGameManager::Instance() {
    // The cast gives null both when no match manager is running and when the running one is of
    // another mode.
    return dynamic_cast<PVEGameManager*>(GameManager::Instance());
}

void PVEGameManager::WakeStep() {
    GameManager::WakeStep();
    RecordFirstEntry(kFirstRunFlag);
}

void PVEGameManager::SetInstance() {
    GameManager::SetInstance();
    GameType = GameModeType::PVE;
}

void PVEGameManager::GetManagerScripts() {
    // The base has to go first, because the lines below only take typed views of the references it
    // fills in.
    GameManager::GetManagerScripts();
    WaveRules = GameModeManager.As<::WaveManager>();
    WavePools = PoolingManager.As<PVEPoolingManager>();
    DropsManager = DropsManagerObject ? DropsManagerObject->GetComponent<IDropStats>() : nullptr;
}

void PVEGameManager::StartStep() {
    // InitializeMap and SpawnPlayer read currentStageData, so the stage has to be settled before
    // the base's start sets the match going.
    ChooseStage();
    GameManager::StartStep();
}

// The profile keeps its stage records in unlock order, not in the stage list's, so the run's stage
// is found in it by its ID.
void PVEGameManager::ChooseStage() {
    IGameStatics* statics = IGameStatics::Instance();
    IStageRecords* records = IStageRecords::Instance();
    // An empty list ends here, which is what makes the fallback to index 0 further down a valid
    // access.
    if (statics == nullptr || statics->StageScriptables.empty()) {
        return;
    }
    const std::vector<engine::AssetRef<StageScriptable>>& stages = statics->StageScriptables;
    const std::string selected = records != nullptr ? records->SelectedStageID() : std::string();
    const auto found = std::find_if(stages.begin(), stages.end(), [&selected](const auto& stage) {
        // The stage is tested before its ID is read, so an unset entry in the list is passed over.
        return stage && stage->ID == selected;
    });
    // The distance from the start of the list is the index: with stages A, B and C and C selected,
    // it is 2. A selection that matches no stage falls back to index 0, the first stage.
    currentStageIndex = found != stages.end() ? static_cast<int>(found - stages.begin()) : 0;
    currentStageData = stages[static_cast<std::size_t>(currentStageIndex)];
    // Without a profile the stage is still chosen and playable; only the record keeping below is
    // skipped.
    if (!currentStageData || records == nullptr) {
        return;
    }
    // After a fallback the profile's selection is corrected to the stage really played, before the
    // run is opened under that same ID.
    if (found == stages.end()) {
        records->SetSelectedStageID(currentStageData->ID);
    }
    records->StartStage(currentStageData->ID);
    if (!records->CountAttempt(currentStageData->ID)) {
        engine::Log::Error("[PVEGameManager]::StartStep : the profile has no record of the stage \"" +
                               currentStageData->ID + "\"; its attempt is not counted",
                           this);
    }
}

void PVEGameManager::StartGame() {
    // Drops and enemy data are initialised before the base's StartGame, so they are ready for
    // whatever the build asks of them.
    if (IDropStats* drops = DropsManager.Get()) {
        drops->Init();
    }
    if (enemyData) {
        enemyData->InitializeEnemyData();
    }
    GameManager::StartGame();
    // The car is read only now because SpawnPlayer makes it as part of the match's build; before
    // that there is none to subscribe.
    NewPlayerCar* car = UserCar.Get();
    if (WaveRules && car != nullptr) {
        // Each raising of OnWaveReset then has the car drop its status effect.
        WaveRules->OnWaveReset.Add(car, &NewPlayerCar::RemoveStatusEffect);
    }
}

void PVEGameManager::SpawnPlayer() {
    const StageScriptable* stage = currentStageData.Get();
    // A stage that imposes equipment decides the car here as well as the weapon and armour further
    // down.
    const bool imposed = stage != nullptr && stage->OverrideEquipment;
    const IGameStatics* statics = IGameStatics::Instance();
    const IGameStatics::EquippedIDs equipped =
        statics != nullptr ? statics->Equipped() : IGameStatics::EquippedIDs{};
    CarStatsScriptable* catalogueCar =
        statics != nullptr ? statics->FindCarInOriginal(equipped.car) : nullptr;
    EquippedCar = imposed ? stage->DefCar.Get() : catalogueCar;
    // MakeUserCar builds from EquippedCar, so that field must be set first. A null result leaves
    // the match without a user's car, and nothing below runs.
    NewPlayerCar* car = MakeUserCar();
    if (car == nullptr) {
        return;
    }
    car->Owner().SetLayer(kPlayerLayer);
    // CustomAwake comes before Initialize on both paths, and the special button is bound once the
    // car has its equipment.
    car->CustomAwake();
    if (imposed && stage->DefCar && stage->DefWpn && stage->DefArmor) {
        car->Initialize(stage->DefCar.Get(), stage->DefCar->level,
                        dynamic_cast<WeaponScriptable*>(stage->DefWpn.Get()), stage->DefWpnLvl,
                        dynamic_cast<ArmorScriptable*>(stage->DefArmor.Get()), stage->DefArmorLvl);
    } else {
        const IGameStatics::InventoryItem weapon =
            statics != nullptr ? statics->FindItem(equipped.weapon) : IGameStatics::InventoryItem{};
        const IGameStatics::InventoryItem armor =
            statics != nullptr ? statics->FindItem(equipped.armor) : IGameStatics::InventoryItem{};
        // The car's level is the one on its catalogue asset, while weapon and armour bring the
        // level selected in the inventory. An item that is absent or of the wrong kind reaches
        // Initialize as null, because the cast yields null for both.
        car->Initialize(catalogueCar, catalogueCar != nullptr ? catalogueCar->level : 0,
                        dynamic_cast<WeaponScriptable*>(weapon.item), weapon.SelectedLevel,
                        dynamic_cast<ArmorScriptable*>(armor.item), armor.SelectedLevel);
    }
    BindSpecialButton(*car);
}

bool PVEGameManager::PlayerCheck() const {
    return GameManager::PlayerCheck() && !(WaveRules && WaveRules->waveActive);
}

void PVEGameManager::InitializeMap() {
    const StageScriptable* stage = currentStageData.Get();
    if (stage == nullptr) {
        return;
    }
    InstantiateMaps(stage->mapPrefabs, stage->StageRounds.size());
}

void PVEGameManager::IncrementMaps() {
    // CurrentMap goes by currentMapIndex, so the old map must be switched off before the index
    // moves on.
    if (IMapScript* current = CurrentMap()) {
        current->Owner().SetActive(false);
    }
    ++currentMapIndex;
    IMapScript* next = CurrentMap();
    if (next == nullptr) {
        return;
    }
    // The new map is switched on even if it has no start point or there is no car; only the move
    // is skipped then.
    next->Owner().SetActive(true);
    NewPlayerCar* car = UserCar.Get();
    const engine::SceneObject* start = next->playerSpawnPoint.Get();
    if (car == nullptr || start == nullptr) {
        return;
    }
    // The position is given to the physics sphere's object and not to the car's own, which
    // receives only the rotation. A car without a sphere is therefore turned but not moved here.
    if (car->vehicleBehaviour && car->vehicleBehaviour->physicsSphere) {
        car->vehicleBehaviour->physicsSphere->Owner().SetPosition(start->Position());
    }
    car->Owner().SetRotation(start->Rotation());
}

void PVEGameManager::IncreaseLevel() {
    if (WaveRules) {
        WaveRules->IncreaseLevel();
    }
}

void PVEGameManager::CallGarage() {
    IUIManager* ui = UserInterfaceManager.Get();
    // With no interface, or an interface without this screen, the pointer is null and the call
    // does nothing; the two calls below work the same way.
    if (IInGameGarageUIScript* store = ui != nullptr ? ui->GarageStore() : nullptr) {
        store->CallGarageStore();
    }
}

void PVEGameManager::CallReviveMenu() {
    IUIManager* ui = UserInterfaceManager.Get();
    if (IInGameReviveMenuUIScript* revive = ui != nullptr ? ui->ReviveMenu() : nullptr) {
        revive->ShowReviveMenu();
    }
}

void PVEGameManager::CallExtraLifeMenu() {
    IUIManager* ui = UserInterfaceManager.Get();
    if (IInGameExtraLifeScreen* offer = ui != nullptr ? ui->ExtraLifeScreen() : nullptr) {
        offer->ShowExtraLifeMenu();
    }
}

void PVEGameManager::Describe(engine::TypeBuilder<PVEGameManager>& type) {
    // The quoted names are what content and tools see, so they can differ from the members:
    // "SwitchMaps" runs IncrementMaps.
    type.Base<GameManager>()
        .Field("enemyData", &PVEGameManager::enemyData)
        .Field("DropsManagerObject", &PVEGameManager::DropsManagerObject)
        .Operation("SwitchMaps", &PVEGameManager::IncrementMaps)
        .Operation("IncreaseLevel", &PVEGameManager::IncreaseLevel)
        .Operation("CallGarage", &PVEGameManager::CallGarage)
        .Operation("CallReviveMenu", &PVEGameManager::CallReviveMenu)
        .Operation("CallExtraLifeMenu", &PVEGameManager::CallExtraLifeMenu);
}
