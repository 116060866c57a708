/*
 * Runs a match from its build to the return to the menu. WakeStep finds the managers on their
 * scene objects; StartStep starts a sequence that warms up the interface, waits for the load
 * screen if there is one, builds the match in StartGame and starts the mode a second later. From
 * then on the engine's steps are passed to listeners as events, as long as the mode counts as
 * started. UserCar, EquippedCar and the map list are the shared state, and the managers are
 * optional, so each is tested before use. Restart leads back to the menu.
 */
#include "modes/GameManager.h"

#include <algorithm>

#include "combat/armor/ArmorScriptable.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/CineMaCamera.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/menus/IUI_LoadScreen.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/IStageRecords.h"
#include "platform/prefs/Preferences.h"

namespace {

constexpr int kMainMenuScene = 1;
constexpr float kModeStartDelay = 1.0f;  // game seconds between the match's build and the mode's start
constexpr float kReturnDelay = 1.0f;     // real seconds before the way back to the menu
constexpr float kDeveloperHit = 25.0f;
constexpr int kDeveloperGrant = 5000;  // gold or gems a developer action adds

// An empty reference gives null, so a manager that the scene does not set simply stays empty.
template <class T>
T* ComponentOn(const engine::Ref<engine::SceneObject>& object) {
    return object ? object->GetComponent<T>() : nullptr;
}

void LoadMainMenu() {
    engine::SceneLoader::Get().LoadSceneAsync(kMainMenuScene);
}

}  // namespace

// Null as well when the slot is held by another kind of IGameManager.
GameManager* GameManager::Instance() {
    return dynamic_cast<GameManager*>(IGameManager::Instance());
}

void GameManager::WakeStep() {
    SetInstance();
    GetManagerScripts();
    CollectedGold = 0;
    // The time scale is global, so a slow motion or pause left by an earlier scene would otherwise
    // carry over into this match.
    engine::Time::SetTimeScale(1.0f);
}

void GameManager::SetInstance() {
    TakeInstanceSlot();
}

void GameManager::GetManagerScripts() {
    // The leading :: names the class, because inside this one the member of the same name hides
    // it.
    PoolingManager = ComponentOn<::PoolingManager>(PoolingManagerObject);
    UserInterfaceManager = ComponentOn<IUIManager>(UserInterfaceManagerObject);
    PowerUpManager = ComponentOn<IPowerUpManager>(PowerUpManagerObject);
    GameModeManager = ComponentOn<IGameModeManager>(GameModeManagerObject);
    SpawnManager = ComponentOn<ISpawnManager>(SpawnManagerObject);
    PlayerInput = ComponentOn<IAVCNewInput>(PlayerInputObject);
    LevelSystem = ComponentOn<ILevelingSystem>(LevelSystemObject);
}

void GameManager::StartStep() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayMusic(AudioType::Gameplay);
    }
    if (IUI_LoadScreen::Instance() != nullptr) {
        StartSequence(WaitForLoadingRoutine());
    } else {
        // The missing load screen is logged, but the match still starts by the other routine.
        engine::Log::Error("ui load screen error no instance", this);
        StartSequence(WaitForLoadingWithoutLoadingRoutine());
    }
}

engine::Sequence GameManager::WaitForLoadingWithoutLoadingRoutine() {
    co_await WarmUpInterface();
    StartGame();
    if (IUIManager* ui = UserInterfaceManager.Get()) {
        // No load screen is there on this route, so the game canvas is switched on by hand once
        // the match is built.
        ui->ControlGameCanvas(true);
    }
    co_await StartModeAfterASecond();
}

engine::Sequence GameManager::WaitForLoadingRoutine() {
    co_await WarmUpInterface();
    // The load screen is looked up anew at each check, so one that disappears meanwhile ends the
    // wait instead of leaving a dead pointer.
    co_await engine::WaitWhile([] {
        const IUI_LoadScreen* curtain = IUI_LoadScreen::Instance();
        return curtain != nullptr && curtain->IsLoading;
    });
    StartGame();
    co_await StartModeAfterASecond();
}

// The interface's warm-up runs on this manager, which waits until its canvases are ready.
engine::Sequence GameManager::WarmUpInterface() {
    IUIManager* ui = UserInterfaceManager.Get();
    if (ui == nullptr) {
        co_return;
    }
    StartSequence(ui->InitializeScalers());
    // Waits on the flag of the interface rather than on its sequence. An interface destroyed
    // meanwhile also ends the wait, since its flag could no longer turn true.
    co_await engine::WaitUntil(
        [this] { return !UserInterfaceManager || UserInterfaceManager->initializedCanvases; });
}

// Counted in game time, so a pause during this second delays the start. Without a mode manager
// nothing starts, and Started stays false.
engine::Sequence GameManager::StartModeAfterASecond() {
    co_await engine::WaitSeconds(kModeStartDelay);
    if (IGameModeManager* rules = GameModeManager.Get()) {
        rules->StartGame();
    }
}

// The order matters: the map comes before the car, because MakeUserCar reads the current map's
// spawn point, and the car comes before the input and the camera, which are handed it.
void GameManager::StartGame() {
    if (IGameModeManager* rules = GameModeManager.Get()) {
        rules->Initialize();
    }
    if (IPowerUpManager* powerUps = PowerUpManager.Get()) {
        powerUps->InitializePowerManager();
    }
    if (ILevelingSystem* levels = LevelSystem.Get()) {
        levels->HasLeveledUp();
    }
    InitializeMap();
    if (VFXData) {
        VFXData->InitializeAllVFX();
    }
    SpawnPlayer();
    if (::PoolingManager* pools = PoolingManager.Get()) {
        pools->Initialize();
    }
    if (IAVCNewInput* input = PlayerInput.Get()) {
        input->Initialize(UserCar.Get());
    }
    if (IUIManager* ui = UserInterfaceManager.Get()) {
        ui->InitializeUIManager();
    }
    NewPlayerCar* car = UserCar.Get();
    // Without a car there is nothing for the camera to follow or the settings to apply to.
    if (car == nullptr) {
        return;
    }
    if (playerCameraScript) {
        playerCameraScript->Initialize(car->Owner());
    }
    // The manager's own settings, when set, replace those of the car and are then applied.
    if (DrivableBehaviour && car->vehicleBehaviour) {
        car->vehicleBehaviour->vehicleSettings = DrivableBehaviour;
        car->vehicleBehaviour->SetVehicleSettings();
    }
}

void GameManager::SpawnPlayer() {
    const IGameStatics* statics = IGameStatics::Instance();
    const IGameStatics::EquippedIDs equipped =
        statics != nullptr ? statics->Equipped() : IGameStatics::EquippedIDs{};
    NewPlayerCar* car = statics != nullptr ? MakeEquippedUserCar(*statics, equipped.car) : nullptr;
    // A car is made only when the statics exist, so past this return they can be used without
    // another test.
    if (car == nullptr) {
        return;
    }
    const IGameStatics::InventoryItem weapon = statics->FindItem(equipped.weapon);
    const IGameStatics::InventoryItem armor = statics->FindItem(equipped.armor);
    // The casts give null when a slot is empty or holds another kind of item. The car's level
    // comes from the car itself, those of weapon and armor from the inventory.
    car->Initialize(EquippedCar.Get(), EquippedCar->level, dynamic_cast<WeaponScriptable*>(weapon.item),
                    weapon.SelectedLevel, dynamic_cast<ArmorScriptable*>(armor.item), armor.SelectedLevel);
    car->CustomAwake();
    BindSpecialButton(*car);
}

NewPlayerCar* GameManager::MakeEquippedUserCar(const IGameStatics& statics, const std::string& carID) {
    // Kept in a member, because MakeUserCar takes the template from it and SpawnPlayer the level.
    EquippedCar = statics.FindCarInOriginal(carID);
    NewPlayerCar* car = MakeUserCar();
    if (car == nullptr) {
        engine::Log::Error("no player car could be made of the equipped car \"" + carID +
                               "\"; the match goes back to the menu",
                           this);
        Restart();
    }
    return car;
}

void GameManager::InstantiateMaps(const std::vector<engine::Prefab>& maps, std::size_t count) {
    // A count above the list's length is cut down to it: 5 asked of 3 maps makes 3.
    for (std::size_t i = 0; i < std::min(count, maps.size()); ++i) {
        engine::SceneObject* map = engine::Instantiate(maps[i]);
        IMapScript* anchors = map != nullptr ? map->GetComponentInChildren<IMapScript>() : nullptr;
        if (anchors == nullptr) {
            continue;
        }
        mapList.emplace_back(anchors);
        // Each map is switched off as it is made, and just the current one is switched on below.
        map->SetActive(false);
    }
    if (IMapScript* first = CurrentMap()) {
        first->Owner().SetActive(true);
    }
}

void GameManager::RecordFirstEntry(std::string_view flag) {
    IStageRecords* records = IStageRecords::Instance();
    // The event goes out only when RecordFlag returns true, so a flag it turns down sends nothing.
    if (records != nullptr && records->RecordFlag(flag)) {
        records->LogEvent(flag, {},
                          IStageRecords::Backend | IStageRecords::Social | IStageRecords::Attribution);
    }
}

NewPlayerCar* GameManager::MakeUserCar() {
    const IMapScript* map = CurrentMap();
    const engine::SceneObject* spawnPoint = map != nullptr ? map->playerSpawnPoint.Get() : nullptr;
    // Without a spawn point the car is placed at the origin and keeps the identity rotation.
    engine::SceneObject* spawned =
        EquippedCar ? engine::Instantiate(EquippedCar->carTemplate,
                                          spawnPoint != nullptr ? spawnPoint->Position() : engine::Vec3{0.0f},
                                          engine::IdentityRotation())
                    : nullptr;
    // The car component may sit on a child of the template, so the rotation and the tag below go
    // to its own object, not to the spawned root.
    NewPlayerCar* car = spawned != nullptr ? spawned->GetComponentInChildren<NewPlayerCar>() : nullptr;
    if (car == nullptr) {
        return nullptr;
    }
    UserCar = car;
    car->UserCar = true;
    if (spawnPoint != nullptr) {
        car->Owner().SetRotation(spawnPoint->Rotation());
    }
    car->Owner().SetTag("Player");
    return car;
}

void GameManager::BindSpecialButton(NewPlayerCar& car) {
    if (IUIManager* ui = UserInterfaceManager.Get(); ui != nullptr && ui->GameControlsScript) {
        car.OnSpecialAttackRecharge.Add(ui->GameControlsScript.Get(),
                                        &IInGameControlsUIScript::ChangeSpecial);
    }
}

// True while the mode has not started, and also when there is no mode manager.
bool GameManager::PlayerCheck() const {
    return !Started();
}

bool GameManager::Started() const {
    const IGameModeManager* mode = GameModeManager.Get();
    return mode != nullptr && mode->gameStarted;
}

// This event also needs a living player car, which the physics and late steps do not ask for.
void GameManager::FrameStep() {
    if (Started() && UserCar) {
        OnGameManagerUpdate.Raise();
    }
}

void GameManager::PhysicsStep() {
    if (Started()) {
        OnGameManagerFixedUpdate.Raise();
    }
}

void GameManager::LateFrameStep() {
    if (!Started()) {
        return;
    }
    OnGameManagerLateUpdate.Raise();
    // Called after the event, so the listeners of the late step have run before the input does.
    if (IAVCNewInput* input = PlayerInput.Get()) {
        input->PlayerInputLateUpdate();
    }
}

void GameManager::Restart() {
    // Further calls while a return is under way do nothing.
    if (!LoadingCoroutine) {
        LoadingCoroutine = StartSequence(LoadToMainMenu());
    }
}

// The guard stays set: the menu's scene load ends this manager, and until then a second return
// would load the menu once more.
engine::Sequence GameManager::LoadToMainMenu() {
    // Real time, so the return also works from a pause or a slow motion of 0. The scale is then
    // set back to 1 because it is global and the menu would inherit it.
    co_await engine::WaitRealSeconds(kReturnDelay);
    engine::Time::SetTimeScale(1.0f);
    MakePlayersInvincible();
    if (IUI_LoadScreen* curtain = IUI_LoadScreen::Instance()) {
        // The scene load is handed to the load screen as a callback, so the screen decides when it
        // begins.
        curtain->ShowLoading(LoadMainMenu);
    } else {
        LoadMainMenu();
    }
}

void GameManager::MakePlayersInvincible() {
    if (NewPlayerCar* car = UserCar.Get()) {
        car->MakeInvincible(0.0f);
    }
}

void GameManager::RemovePlayersInvincibility() {
    if (NewPlayerCar* car = UserCar.Get()) {
        car->RemoveInvincibility();
    }
}

// A call during a running slow motion is ignored: it neither deepens nor prolongs the first.
void GameManager::SlowMo(float slowPercentage, float delayedRemoval) {
    if (slowMoLift_.Running()) {
        return;
    }
    // The value is a factor, not a percentage: 0.3 runs the game at 30% speed, while 30 would be
    // cut to 1 and slow nothing.
    engine::Time::SetTimeScale(std::clamp(slowPercentage, 0.0f, 1.0f));
    slowMoLift_ = StartSequence(LiftSlowMo(delayedRemoval));
}

void GameManager::RemoveSlowMo() {
    engine::Time::SetTimeScale(1.0f);
}

// Real time, so that a slow motion of 0 still ends; a pause that came meanwhile owns the time scale.
engine::Sequence GameManager::LiftSlowMo(float delayedRemoval) {
    co_await engine::WaitRealSeconds(delayedRemoval);
    if (!isPaused) {
        RemoveSlowMo();
    }
}

void GameManager::ResetPlayerPrefs() {
    // Clears the whole store of the device, cached game data included, not just the values of this
    // manager.
    platform::Preferences::Device().DeleteAll();
}

void GameManager::AddFiveKGold() {
    if (IGameStatics* statics = IGameStatics::Instance()) {
        // Gold is the first argument and gems the second; the two grants differ in nothing else.
        statics->AddToLocalWallet(kDeveloperGrant, 0);
    }
}

void GameManager::AddFiveKGems() {
    if (IGameStatics* statics = IGameStatics::Instance()) {
        statics->AddToLocalWallet(0, kDeveloperGrant);
    }
}

// The sign carries the direction: a negative change takes health, a positive one gives it.
void GameManager::ChangePlayerHealth(float change, DamageType type) {
    if (NewPlayerCar* car = UserCar.Get()) {
        car->ChangeHealth(change, type, car, true);
    }
}

void GameManager::HitPlayerContext() {
    ChangePlayerHealth(-kDeveloperHit, DamageType::None);
}

void GameManager::HealPlayerContext() {
    if (UserCar) {
        // Asks for the full maximum whatever the current health: with a maximum of 100 the change
        // is +100, enough from any level.
        ChangePlayerHealth(UserCar->playerStats.CurrentMaxHealth(), DamageType::Healing);
    }
}

void GameManager::KillPlayer() {
    if (UserCar) {
        // Takes the maximum rather than the current health, so the amount suffices at any level.
        ChangePlayerHealth(-UserCar->playerStats.CurrentMaxHealth(), DamageType::Death);
    }
}

void GameManager::DamagePlayer() {
    if (UserCar) {
        // Aims to leave 0.1 health: from 80 the change is -79.9.
        ChangePlayerHealth(-(UserCar->playerStats.CurrentHealth() - 0.1f), DamageType::None);
    }
}

void GameManager::AddBoomerang() {
    if (UserCar && boomerang && PowerUpManager) {
        PowerUpManager->ActivatePowerup(*boomerang, *UserCar);
    }
}

// The strings are the names by which content sets the fields and operations are called, so
// renaming one breaks the data that uses it. The scene objects are described, not the managers,
// which GetManagerScripts derives from them.
void GameManager::Describe(engine::TypeBuilder<GameManager>& type) {
    type.Base<IGameManager>()
        .Field("mainCam", &GameManager::mainCam)
        .Field("playerCameraScript", &GameManager::playerCameraScript)
        .Field("bossCameraScript", &GameManager::bossCameraScript)
        .Field("PoolingManagerObject", &GameManager::PoolingManagerObject)
        .Field("UserInterfaceManagerObject", &GameManager::UserInterfaceManagerObject)
        .Field("GameModeManagerObject", &GameManager::GameModeManagerObject)
        .Field("SpawnManagerObject", &GameManager::SpawnManagerObject)
        .Field("PowerUpManagerObject", &GameManager::PowerUpManagerObject)
        .Field("LevelSystemObject", &GameManager::LevelSystemObject)
        .Field("PlayerInputObject", &GameManager::PlayerInputObject)
        .Field("VFXData", &GameManager::VFXData)
        .Field("DrivableBehaviour", &GameManager::DrivableBehaviour)
        .Field("boomerang", &GameManager::boomerang)
        .Operation("ResetPlayerPrefs", &GameManager::ResetPlayerPrefs)
        .Operation("AddFiveKGold", &GameManager::AddFiveKGold)
        .Operation("AddFiveKGems", &GameManager::AddFiveKGems)
        .Operation("HitPlayerContext", &GameManager::HitPlayerContext)
        .Operation("HealPlayerContext", &GameManager::HealPlayerContext)
        .Operation("KillPlayer", &GameManager::KillPlayer)
        .Operation("DamagePlayer", &GameManager::DamagePlayer)
        .Operation("AddBoomerang", &GameManager::AddBoomerang)
        .Operation("RemoveSlowMo", &GameManager::RemoveSlowMo);
}
