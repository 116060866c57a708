/*
 * Runs a versus match from opponent set-up to the final result. StartGame builds the opponents
 * through SpawnAIPLayer, which appends each car to the spawner's list and then its row to Players,
 * so both share one index that scoring, layers and colours rely on. StartPVPMatch sets
 * gameStarted, GameModeUpdate runs the clock, and CheckDeath scores each death and queues a
 * RespawnObject that FinishedRespawningList later drops. When the clock reaches zero, EndGame
 * ranks a copy of the rows and reports whether the user won. The user's car and its row must be in
 * place before StartGame, or the indices shift.
 */
#include "modes/PVPGameModeManager.h"

#include <algorithm>

#include "combat/armor/ArmorScriptable.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "combat/weapons/WeaponScriptable.h"
#include "common/Extensions.h"
#include "enemies/versus/PlayerAIScript.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IPvPUIManager.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/IStageRecords.h"
#include "modes/Drops.h"
#include "modes/PVPGameManager.h"
#include "modes/SpawnManager.h"

namespace {

constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 100;
// A user whose weapon is this far above the car's level meets opponents levelled on the weapon.
constexpr int kWeaponLead = 5;
constexpr float kWeaponLevelFactor = 1.5f;
constexpr float kDriverAttackRange = 12.0f;  // units

// The upper bound is exclusive, so the offset is one of -3 to 2. Level 20 gives 17 to 22; level 1
// with offset -3 gives -2, clamped to 1; level 99 with offset 2 gives 101, clamped to 100.
int LevelAround(int level) {
    const int offset = IGameStatics::GameplayRandom().Next(PVPGameModeManager::kLevelOffsetMin,
                                                           PVPGameModeManager::kLevelOffsetEnd);
    return std::clamp(level + offset, kMinLevel, kMaxLevel);
}

// Turns a layer number into its mask bit: layer 12 sets bit 12 alone, so several layers combine
// with a bitwise or.
engine::LayerMask LayerBit(int layer) {
    return engine::LayerMask{1} << layer;
}

IPvPUIManager* Interface() {
    return IPvPUIManager::OfMatch();
}

// Null for an empty reference as well as for a car of another class, so callers need one test
// only.
NewPlayerCar* AsPlayerCar(const engine::Ref<NewCarClass>& car) {
    return dynamic_cast<NewPlayerCar*>(car.Get());
}

}  // namespace

// The cast also answers null when the match runs other rules, so callers must test the result.
PVPGameModeManager* PVPGameModeManager::OfMatch() {
    return dynamic_cast<PVPGameModeManager*>(IPVPGameModeManager::OfMatch());
}

// Falls back to the car's own object when it has no parent, so hiding and naming work for a car
// that is not nested in a template.
engine::SceneObject& PVPGameModeManager::RootOf(NewCarClass& car) {
    return car.Owner().Parent() != nullptr ? *car.Owner().Parent() : car.Owner();
}

const std::vector<engine::Ref<NewCarClass>>& PVPGameModeManager::Cars() const {
    // Returned by reference when there is no spawner, so it has to outlive the call; a local list
    // would leave the caller with a dangling reference.
    static const std::vector<engine::Ref<NewCarClass>> none;
    const ISpawnManager* spawner = ISpawnManager::OfMatch();
    return spawner != nullptr ? spawner->enemyList : none;
}

// Compares object identity, not names, so two cars with the same name still get their own rows.
int PVPGameModeManager::IndexOf(const NewCarClass* car) const {
    if (car == nullptr) {
        return -1;
    }
    const std::vector<engine::Ref<NewCarClass>>& cars = Cars();
    const auto found = std::find_if(cars.begin(), cars.end(), [car](const engine::Ref<NewCarClass>& listed) {
        return listed.Get() == car;
    });
    return found != cars.end() ? static_cast<int>(found - cars.begin()) : -1;
}

void PVPGameModeManager::AddPlayerRow(const std::string& name, int level) {
    // The row takes its index from the current row count, not from the car list. The two agree
    // only while rows are added once per car and in the order the cars join.
    const int index = static_cast<int>(Players.size());
    Players.push_back(UIPlayers{.PlayerName = name, .PlayerIndex = index, .PlayerLvl = level});
    if (IPvPUIManager* ui = Interface()) {
        ui->InitUIPlayer(index, name, level);
    }
}

void PVPGameModeManager::CountPickup(const NewCarClass& car) {
    const int index = IndexOf(&car);
    // A car can be listed before its row exists, so the index is checked against Players too and
    // not just for -1.
    if (index >= 0 && static_cast<std::size_t>(index) < Players.size()) {
        ++Players[static_cast<std::size_t>(index)].PlayerPickupTotal;
    }
}

void PVPGameModeManager::Initialize() {
    GameModeRules::Initialize();
    // Timer is runtime state, refilled here from the configured MatchLength. The text is set
    // straight away so that the full time shows before the first update.
    Timer = MatchLength;
    if (IPvPUIManager* ui = Interface()) {
        ui->FadeTimer(1.0f, kTimerFadeInSeconds, nullptr);
        ui->UpdateTimer(Brackwyn::Common::Extensions::FloatToTimerInMinutesAndSeconds(Timer));
    }
}

void PVPGameModeManager::StartGame() {
    // The opponents are made before the intro plays, so their rows have already been passed to the
    // interface by then.
    for (int i = 0; i < kOpponents; ++i) {
        SpawnAIPLayer();
    }
    if (IPvPUIManager* ui = Interface()) {
        ui->PlayPVPIntro();
    }
}

void PVPGameModeManager::StartAllEngines() {
    for (const engine::Ref<NewCarClass>& listed : Cars()) {
        if (NewPlayerCar* car = AsPlayerCar(listed)) {
            car->PlayEngineAudio(0.0f);
        }
    }
}

void PVPGameModeManager::StopAllEngines() {
    for (const engine::Ref<NewCarClass>& listed : Cars()) {
        if (NewPlayerCar* car = AsPlayerCar(listed)) {
            car->StopEngineAudio();
        }
    }
}

void PVPGameModeManager::StartPVPMatch() {
    // GameModeUpdate blinks the timer only while this flag is set; the clock itself does not look
    // at it.
    gameStarted = true;
    const IGameManager* match = IGameManager::Instance();
    if (match != nullptr && match->PlayerInput) {
        match->PlayerInput->paused = false;
    }
}

void PVPGameModeManager::SpawnAIPLayer() {
    PVPGameManager* match = PVPGameManager::Instance();
    auto* spawner = dynamic_cast<SpawnManager*>(ISpawnManager::OfMatch());
    const IGameStatics* statics = IGameStatics::Instance();
    // The user's car is needed because the opponents' levels are derived from its equipped levels.
    // Without it, or without the match, spawner or statics, the call ends before a record is
    // consumed.
    NewPlayerCar* user = match != nullptr ? match->UserCar.Get() : nullptr;
    if (match == nullptr || spawner == nullptr || statics == nullptr || user == nullptr) {
        return;
    }
    // Each call reads the next record; an opponent left out takes no place in the car list, so the
    // next one's index (and row, layer and colour) is the one it would have had.
    const std::size_t record = opponentRecordsRead_++;
    // Read before the new car is appended, so it is the index that car will get: with only the
    // user listed, n is 1.
    const int n = static_cast<int>(spawner->enemyList.size());
    const PVPStage* stage = match->CurrentStageData.Get();
    // The stage may hold fewer records than there are opponents; the match then runs with fewer
    // cars.
    if (stage == nullptr || record >= stage->PvPPlayerList.size()) {
        engine::Log::Error("the versus stage has no opponent record " + std::to_string(record) +
                               "; that opponent is left out",
                           this);
        return;
    }
    const PvPPlayerInfo& info = stage->PvPPlayerList[record];
    const std::vector<CarStatsScriptable*> catalogue = statics->TotalCars();
    // A negative or too large index gives null here and ends in the logged error below instead of
    // reading outside the catalogue.
    CarStatsScriptable* carData =
        info.CarIndex >= 0 && static_cast<std::size_t>(info.CarIndex) < catalogue.size()
            ? catalogue[static_cast<std::size_t>(info.CarIndex)]
            : nullptr;
    engine::SceneObject* spawned = nullptr;
    if (carData != nullptr) {
        // Only the position of the point is used; the car starts unrotated and is turned further
        // down. With no point at all it is placed at the origin.
        const engine::SceneObject* point = spawner->VersusSpawnPoint();
        spawned = engine::Instantiate(carData->AICarTemplate,
                                      point != nullptr ? point->Position() : engine::Vec3{0.0f},
                                      engine::IdentityRotation());
    }
    NewPlayerCar* car = spawned != nullptr ? spawned->GetComponentInChildren<NewPlayerCar>() : nullptr;
    if (car == nullptr) {
        engine::Log::Error(
            "opponent record " + std::to_string(record) + " (\"" + info.PlayerName + "\") names car " +
                std::to_string(info.CarIndex) +
                ", which the cars catalogue has no computer-driven car of; that opponent is left out",
            this);
        // A template can be instantiated and still hold no NewPlayerCar. It is destroyed so that
        // no ownerless object stays in the scene.
        if (spawned != nullptr) {
            engine::Destroy(*spawned);
        }
        return;
    }
    // The root carries the number and the car object the player's name. Index 1 becomes "Player
    // number 2", as the user counts as the first.
    RootOf(*car).SetName("Player number " + std::to_string(n + 1));
    car->Owner().SetName(info.PlayerName);

    // The order of the draws from here on (weapon, weapon level, armour, armour level, car level,
    // behaviour) is part of the replayable sequence. Swapping two of them changes each later
    // result for the same generator state.
    const IGameStatics::EquippedIDs equipped = statics->Equipped();
    const Item* weapon = GetRandomWeapon(statics->FindItem(equipped.weapon).item);
    const int weaponLevel = LevelAround(user->EquippedWeaponLevel);
    const Item* armor = GetRandomArmor(statics->FindItem(equipped.armor).item);
    const int armorLevel = LevelAround(user->EquippedArmorLevel);

    car->Owner().SetLayer(kOpponentLayerBase + n);
    // The car is listed first and its row follows at once, with no return in between, which keeps
    // car index and row index equal.
    spawner->enemyList.emplace_back(car);
    AddPlayerRow(info.PlayerName, weaponLevel);

    // Weapon 20 on car 10 is more than 5 ahead, so the base is 1.5 * 20 = 30 and the final level
    // 27 to 32. Weapon 15 on car 10 is exactly 5 ahead, which does not count, so the base stays
    // 10. Fractions are cut: weapon 21 gives 31. A base above 100 is brought back by the clamp in
    // LevelAround.
    const int baseCarLevel =
        user->EquippedWeaponLevel > user->EquippedCarLevel + kWeaponLead
            ? static_cast<int>(kWeaponLevelFactor * static_cast<float>(user->EquippedWeaponLevel))
            : user->EquippedCarLevel;
    const int carLevel = LevelAround(baseCarLevel);

    if (auto* driver = car->Owner().GetComponent<PlayerAIScript>()) {
        // The tree is chosen before the driver is woken and initialised. With an empty behaviour
        // list SetTree receives null.
        if (driver->BehaviourTree) {
            driver->BehaviourTree->SetTree(GetRandomBehaviour());
        }
        driver->CustomAIAwake(kDriverAttackRange);
        driver->Initialize();
    }
    car->CustomAwake();
    // Bits are added to whatever the car already targets. For n = 2 they are layer 12 for the
    // user, then 17 and 19 for the other opponents; its own layer 18 is skipped so that this step
    // does not make it a target of itself.
    car->TargetLayer |= LayerBit(kUserLayer);
    for (int k = 1; k <= kOpponents; ++k) {
        if (k != n) {
            car->TargetLayer |= LayerBit(kOpponentLayerBase + k);
        }
    }
    // Opponents face the way the user's spawn point faces, whichever point they were placed at.
    const IMapScript* map = match->CurrentMap();
    if (map != nullptr && map->playerSpawnPoint) {
        car->Owner().SetRotation(map->playerSpawnPoint->Rotation());
    }
    car->Owner().SetTag("Player");
    car->SetPlayerColor(match->ColorOf(static_cast<std::size_t>(n)));
    // The casts give null when the item is missing or of another class, so the car can be
    // initialised without a weapon or armour asset. Levels are passed even then.
    car->Initialize(carData, carLevel, dynamic_cast<WeaponScriptable*>(const_cast<Item*>(weapon)),
                    weaponLevel, dynamic_cast<ArmorScriptable*>(const_cast<Item*>(armor)), armorLevel);
}

// The user's item decides the rarity to draw from. With no item there is nothing to draw by, so
// the fallback is null as well.
const Item* PVPGameModeManager::GetRandomWeapon(const Item* userItem) const {
    if (const Item* drawn = DrawEquipment(userItem, ItemType::Damage)) {
        return drawn;
    }
    engine::Log::Error("Didnt find any appropriate weapon To get", this);
    return userItem;
}

const Item* PVPGameModeManager::GetRandomArmor(const Item* userItem) const {
    if (userItem == nullptr) {
        return nullptr;  // the user wears none: the opponents keep their cars' own
    }
    if (const Item* drawn = DrawEquipment(userItem, ItemType::Armor)) {
        return drawn;
    }
    engine::Log::Error("Didnt find any appropriate Armor To get", this);
    return nullptr;
}

// The draws go over the whole rarity list until an eligible entry turns up, as a replayed match
// expects of the gameplay generator; the list is checked for one first, so that the draw ends.
const Item* PVPGameModeManager::DrawEquipment(const Item* userItem, ItemType type) const {
    const IGameStatics* statics = IGameStatics::Instance();
    const Drops* catalogue = statics != nullptr ? statics->DropsCatalogue() : nullptr;
    if (userItem == nullptr || catalogue == nullptr) {
        return nullptr;
    }
    // Any rarity other than Rare and Uncommon draws from the common list.
    const std::vector<engine::AssetRef<Item>>& list = userItem->Quality == Rarity::Rare ? catalogue->RareItems
                                                      : userItem->Quality == Rarity::Uncommon
                                                          ? catalogue->UnCommonItems
                                                          : catalogue->CommonItems;
    const auto eligible = [type](const engine::AssetRef<Item>& item) {
        return item && item->Type == type && item->AllowedInPVP;
    };
    // Also true for an empty list, so the loop below never asks the generator for an index out of
    // zero entries.
    if (std::none_of(list.begin(), list.end(), eligible)) {
        return nullptr;
    }
    // Ineligible entries are drawn and thrown away, so the number of generator steps varies from
    // draw to draw. Picking from a filtered list would use one step and put a replay out of step.
    for (;;) {
        const engine::AssetRef<Item>& drawn = list[static_cast<std::size_t>(
            IGameStatics::GameplayRandom().Next(0, static_cast<int>(list.size())))];
        if (eligible(drawn)) {
            return drawn.Get();
        }
    }
}

engine::bt::BehaviourTreeAsset* PVPGameModeManager::GetRandomBehaviour() const {
    if (AIBehaviourList.empty()) {
        return nullptr;
    }
    return AIBehaviourList[static_cast<std::size_t>(IGameStatics::GameplayRandom().Next(
                               0, static_cast<int>(AIBehaviourList.size())))]
        .Get();
}

void PVPGameModeManager::GameModeUpdate() {
    IPvPUIManager* ui = Interface();
    // With an infinite timer the value stays where it is, so neither the countdown nor the end of
    // the match is reached through the clock.
    if (!InfiniteTimer) {
        Timer -= engine::Time::DeltaTime();
        if (ui != nullptr) {
            ui->UpdateTimer(Brackwyn::Common::Extensions::FloatToTimerInMinutesAndSeconds(Timer));
        }
    }
    // A 240 second match starts ticking once less than 10 seconds remain. A match configured at 10
    // seconds or shorter never sets PlayingTicking, so it has neither the sound nor the blinking.
    if (Timer < kCountdownSeconds || PlayingTicking) {
        if (!PlayingTicking && MatchLength > kCountdownSeconds) {
            if (AudioManager* audio = AudioManager::Instance()) {
                audio->PlayLoopedUISFX(AudioType::MusicalTimerCountdown, 0.0f);
            }
            PlayingTicking = true;
        }
        // A new fade starts only after the previous one has reported back, giving one half-blink
        // of 0.25 seconds at a time.
        if (PlayingTicking && !timerFading_ && gameStarted) {
            Blink();
        }
    }
    if (Timer <= 0.0f) {
        if (ui != nullptr) {
            // The last blink may have left the text at a quarter of its opacity, so it is made
            // fully visible for the end.
            ui->SetTimerAlpha(1.0f);
        }
        gameStarted = false;
        gameEnded = true;
        EndGame();
    }
}

void PVPGameModeManager::Blink() {
    IPvPUIManager* ui = Interface();
    if (ui == nullptr) {
        return;
    }
    // Set before the fade is requested, so the callback is what clears it, even if it should come
    // at once.
    timerFading_ = true;
    // The fade can finish after these rules are gone. The callback therefore holds a reference it
    // can test rather than the bare pointer.
    const engine::Ref<PVPGameModeManager> self(this);
    ui->FadeTimer(faded ? 1.0f : kBlinkAlpha, kBlinkSeconds, [self] {
        if (PVPGameModeManager* mode = self.Get()) {
            mode->faded = !mode->faded;
            mode->timerFading_ = false;
        }
    });
}

void PVPGameModeManager::CheckDeath(NewPlayerCar& dyingPlayer, NewCarClass* hitterScript) {
    // Several hits may report the same death. The flag lets the first one through, so a death is
    // counted once and queues one respawn.
    if (dyingPlayer.Respawning) {
        return;
    }
    dyingPlayer.Respawning = true;
    dyingPlayer.SetDead(true);

    const int dying = IndexOf(&dyingPlayer);
    // A car that destroys itself gets a death but gives no kill; a null or unlisted hitter
    // likewise gives none.
    const int hitter = hitterScript != &dyingPlayer ? IndexOf(hitterScript) : -1;
    IPvPUIManager* ui = Interface();
    if (dying >= 0 && static_cast<std::size_t>(dying) < Players.size()) {
        ++Players[static_cast<std::size_t>(dying)].PlayerDeaths;
        if (ui != nullptr) {
            ui->UpdateDeath(dying);
        }
    }
    if (hitter >= 0 && static_cast<std::size_t>(hitter) < Players.size()) {
        ++Players[static_cast<std::size_t>(hitter)].PlayerKills;
        if (ui != nullptr) {
            ui->UpdateKill(hitter);
        }
    }

    // Position and rotation are read for the explosion while the car is still active; its root is
    // hidden further down.
    const engine::Vec3 position = dyingPlayer.Owner().Position();
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    if (pools != nullptr && pools->AudioObjectsPooler) {
        if (AudioObjectScript* sound = pools->AudioObjectsPooler->GetObject()) {
            sound->PlayPitchedAudio(AudioType::Explosion1, position);
        }
    }
    NewPlayerCar::PlaceEffect(dyingPlayer.deathEffectID, position, dyingPlayer.Owner().Rotation());

    // Cleared so that the next life does not start with the hitter of this one.
    dyingPlayer.LastHitter = nullptr;
    dyingPlayer.callOnDeathEarlyWithEnemyClass.Raise(&dyingPlayer);
    dyingPlayer.CallOnDeath.Raise();
    dyingPlayer.RemoveStatusEffect();
    dyingPlayer.ResetPowerups();
    if (dyingPlayer.myMarker) {
        dyingPlayer.myMarker->ChangeDisableParamaterValue(true);
    }
    // Hides the whole template, not just the car object, and comes after the death events so that
    // listeners still find an active car.
    RootOf(dyingPlayer).SetActive(false);

    // The list owns the entry, and its event calls back into FinishedRespawningList, which removes
    // it.
    auto& entry =
        RespawningPlayers.emplace_back(std::make_unique<RespawnObject>(kRespawnSeconds, dyingPlayer));
    entry->OnFinishedRespawn.Add(this, &PVPGameModeManager::FinishedRespawningList);
    dyingPlayer.TurnOffSpecial();

    // Only the user's own death changes the screen: the respawn view comes up and the game canvas
    // is switched off.
    if (dyingPlayer.UserCar && ui != nullptr) {
        ui->ShowRespawn(dyingPlayer);
        ui->ControlGameCanvas(false);
        if (ui->GameControlsScript) {
            ui->GameControlsScript->TurnOffSpecialAttackUI();
        }
    }
}

void PVPGameModeManager::FinishedRespawningList(RespawnObject* entry) {
    // An entry that is no longer listed is ignored, so a second report for it does nothing.
    const auto found =
        std::find_if(RespawningPlayers.begin(), RespawningPlayers.end(),
                     [entry](const std::unique_ptr<RespawnObject>& listed) { return listed.get() == entry; });
    if (found == RespawningPlayers.end()) {
        return;
    }
    (*found)->OnFinishedRespawn.Clear();
    // This destroys the entry; pointers to it are invalid from here on.
    RespawningPlayers.erase(found);
}

void PVPGameModeManager::CancelAllRespawns() {
    // Each cancelled entry leaves the list as it ends, so the list is walked from a copy of its entries.
    std::vector<RespawnObject*> pending;
    for (const std::unique_ptr<RespawnObject>& entry : RespawningPlayers) {
        pending.push_back(entry.get());
    }
    for (RespawnObject* entry : pending) {
        entry->CancelRespawn();
    }
}

std::vector<UIPlayers> PVPGameModeManager::Ranking() const {
    // Sorts a copy, because the order of Players is what ties rows to cars. Kills of 2, 5, 5 and 0
    // rank as rows 1, 2, 0, 3.
    std::vector<UIPlayers> ranked = Players;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const UIPlayers& a, const UIPlayers& b) { return a.PlayerKills > b.PlayerKills; });
    return ranked;
}

void PVPGameModeManager::EndGame() {
    GameModeRules::EndGame();
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopUISFXLoop();
    }
    const std::vector<UIPlayers> ranked = Ranking();
    const IGameManager* match = IGameManager::Instance();
    // Stays -1 when there is no user car. Row indices start at 0, so no row matches then, nothing
    // is logged and the match counts as lost.
    const int user = match != nullptr ? IndexOf(match->UserCar.Get()) : -1;
    const auto userRow = std::find_if(Players.begin(), Players.end(),
                                      [user](const UIPlayers& row) { return row.PlayerIndex == user; });
    // The winner is told by the car, not by its name: a user named like a decoy must not win its match.
    const bool won = user >= 0 && !ranked.empty() && ranked.front().PlayerIndex == user;
    if (IStageRecords* records = IStageRecords::Instance(); records != nullptr && userRow != Players.end()) {
        records->LogEvent(won ? "PVP_MatchWin" : "PVP_MatchLose",
                          {{"Killcount", userRow->PlayerKills},
                           {"Deathcount", userRow->PlayerDeaths},
                           {"PickupTotal", userRow->PlayerPickupTotal}},
                          IStageRecords::Backend | IStageRecords::Social);
    }
    StopAllEngines();
    CallGameOver(won);
}

// Gives 0 whatever the type; versus pickups are tallied per car in the rows by CountPickup.
int PVPGameModeManager::GetPickupCount(int /*pickupType*/) {
    return 0;
}

// Registers the configurable fields and two operations by name. MatchLength must be positive;
// running state such as Timer and Players is left out because Initialize and the match itself fill
// it.
void PVPGameModeManager::Describe(engine::TypeBuilder<PVPGameModeManager>& type) {
    type.Base<IPVPGameModeManager>()
        .Field("AIBehaviourList", &PVPGameModeManager::AIBehaviourList)
        .Field("InfiniteTimer", &PVPGameModeManager::InfiniteTimer)
        .Field("MatchLength", &PVPGameModeManager::MatchLength, engine::Positive)
        .Operation("StartAllEngines", &PVPGameModeManager::StartAllEngines)
        .Operation("StartPVPMatch", &PVPGameModeManager::StartPVPMatch);
}
