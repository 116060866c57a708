/*
 * Runs a versus match on top of the base match manager. It takes typed views of the scene's
 * managers, builds the maps of the versus stage, and makes the user's car from the profile's
 * equipment. SpawnPlayer also puts that car into the spawn manager's enemyList and gives it a row
 * with the versus rules. The invincibility switches walk the same list, so they reach the user's
 * car along with the others in it.
 */
#include "modes/PVPGameManager.h"

#include "combat/armor/ArmorScriptable.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/PVPGameModeManager.h"
#include "modes/SpawnManager.h"

namespace {

constexpr std::string_view kFirstEntryFlag = "EnteredPVP";

}  // namespace

PVPGameManager* PVPGameManager::Instance() {
    return dynamic_cast<PVPGameManager*>(GameManager::Instance());
}

void PVPGameManager::WakeStep() {
    GameManager::WakeStep();
    RecordFirstEntry(kFirstEntryFlag);
}

void PVPGameManager::SetInstance() {
    GameManager::SetInstance();
    GameType = GameModeType::PVP;
}

void PVPGameManager::GetManagerScripts() {
    // The three views below are taken from the references the base fills in, so its call stays
    // first.
    GameManager::GetManagerScripts();
    VersusRules = GameModeManager.As<PVPGameModeManager>();
    VersusPools = PoolingManager.As<PVPPoolingManager>();
    VersusInterface = UserInterfaceManager.As<IPvPUIManager>();
}

engine::Color PVPGameManager::ColorOf(std::size_t index) const {
    // An index beyond the configured colours gives white: with four colours, index 3 takes the
    // last one and index 4 is white.
    return index < PlayerColors.size() ? PlayerColors[index] : engine::colors::White;
}

void PVPGameManager::SpawnPlayer() {
    const IGameStatics* statics = IGameStatics::Instance();
    if (statics == nullptr) {
        return;
    }
    const IGameStatics::EquippedIDs equipped = statics->Equipped();
    NewPlayerCar* car = MakeEquippedUserCar(*statics, equipped.car);
    if (car == nullptr) {
        return;
    }
    // Two objects are handled here: the root takes the spawn position and the numbered name, the
    // car's own object the layer and the user's display name.
    engine::SceneObject& root = PVPGameModeManager::RootOf(*car);
    // The leading :: picks the class, since inside this class the plain name means the member.
    auto* spawner = dynamic_cast<::SpawnManager*>(SpawnManager.Get());
    if (const engine::SceneObject* point = spawner != nullptr ? spawner->VersusSpawnPoint() : nullptr) {
        root.SetPosition(point->Position());
    }
    car->Owner().SetLayer(PVPGameModeManager::kUserLayer);
    // This is the number of cars already listed, taken before the user's own is inserted. With an
    // empty list the index is 0, which gives "Player number 1" and the first colour.
    const std::size_t index = SpawnManager ? SpawnManager->enemyList.size() : 0;
    root.SetName("Player number " + std::to_string(index + 1));
    car->Owner().SetName(statics->DisplayName());

    const IGameStatics::InventoryItem weapon = statics->FindItem(equipped.weapon);
    const IGameStatics::InventoryItem armor = statics->FindItem(equipped.armor);
    car->CustomAwake();
    car->SetPlayerColor(ColorOf(index));
    // EquippedCar can be dereferenced because MakeEquippedUserCar has set it and returned a car
    // made from it.
    car->Initialize(EquippedCar.Get(), EquippedCar->level, dynamic_cast<WeaponScriptable*>(weapon.item),
                    weapon.SelectedLevel, dynamic_cast<ArmorScriptable*>(armor.item), armor.SelectedLevel);
    for (int k = 1; k <= PVPGameModeManager::kOpponents; ++k) {
        // Each pass adds the bit of one opponent layer, from kOpponentLayerBase + 1 to
        // kOpponentLayerBase + kOpponents, and keeps the bits already in the mask.
        car->TargetLayer |= engine::LayerMask{1} << (PVPGameModeManager::kOpponentLayerBase + k);
    }
    BindSpecialButton(*car);
    if (SpawnManager) {
        // Inserting at the front makes the user's car entry 0, ahead of cars listed earlier.
        SpawnManager->enemyList.insert(SpawnManager->enemyList.begin(), engine::Ref<NewCarClass>(car));
    }
    if (PVPGameModeManager* rules = VersusRules.Get()) {
        // The row needs the display name and the weapon level, so it follows both SetName and
        // Initialize.
        rules->AddPlayerRow(car->Owner().Name(), car->EquippedWeaponLevel);
    }
}

void PVPGameManager::InitializeMap() {
    const PVPStage* stage = CurrentStageData.Get();
    const StageScriptable* maps = stage != nullptr ? stage->PVPMap.Get() : nullptr;
    if (maps == nullptr) {
        return;
    }
    // Every map template of the stage is instantiated, whereas the wave mode takes one per round.
    InstantiateMaps(maps->mapPrefabs, maps->mapPrefabs.size());
}

void PVPGameManager::MakePlayersInvincible() {
    if (!SpawnManager) {
        return;
    }
    for (const engine::Ref<NewCarClass>& car : SpawnManager->enemyList) {
        // A listed car may be gone by now, so each reference is resolved and skipped when null.
        if (NewCarClass* live = car.Get()) {
            live->MakeInvincible(0.0f);
        }
    }
}

void PVPGameManager::RemovePlayersInvincibility() {
    if (!SpawnManager) {
        return;
    }
    for (const engine::Ref<NewCarClass>& car : SpawnManager->enemyList) {
        if (NewCarClass* live = car.Get()) {
            live->RemoveInvincibility();
        }
    }
}

void PVPGameManager::AddFireTrail() {
    // All three are tested because the call dereferences each of them.
    if (UserCar && FireTrail && PowerUpManager) {
        PowerUpManager->ActivatePowerup(*FireTrail, *UserCar);
    }
}

void PVPGameManager::Describe(engine::TypeBuilder<PVPGameManager>& type) {
    type.Base<GameManager>()
        .Field("CurrentStageData", &PVPGameManager::CurrentStageData, engine::Required)
        .Field("PlayerColors", &PVPGameManager::PlayerColors)
        .Field("FireTrail", &PVPGameManager::FireTrail)
        .Operation("AddFireTrail", &PVPGameManager::AddFireTrail);
}
