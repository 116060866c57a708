#pragma once
// The versus rules: a timed match of the user's car against three computer opponents posing as other
// players. The four cars are the spawner's car list, the user's first; a car's index in that list is
// its scoreboard row, its card, its colour and (16 + index, the user's 12) its layer everywhere in the
// mode. The rows live here, and the versus interface shows them. Every death becomes a respawn five
// seconds later; at the end the most kills win. The mode never pauses time, sends no transaction and
// grants no reward.

#include <memory>
#include <string>
#include <vector>

#include "engine/ai/BehaviourTreeAsset.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/modes/IPVPGameModeManager.h"
#include "interfaces/profile/Item.h"
#include "modes/GameModeManager.h"
#include "modes/versus/RespawnObject.h"
#include "modes/versus/UIPlayers.h"

class ArmorScriptable;
class NewCarClass;
class WeaponScriptable;

class PVPGameModeManager : public GameModeRules<IPVPGameModeManager> {
public:
    static void Describe(engine::TypeBuilder<PVPGameModeManager>& type);

    static constexpr int kUserLayer = 12;
    static constexpr int kOpponentLayerBase = 16;  // opponent k (its car-list index) is on 16 + k
    static constexpr int kOpponents = 3;
    static constexpr float kRespawnSeconds = 5.0f;
    static constexpr float kCountdownSeconds = 10.0f;  // the last seconds tick and blink
    static constexpr float kBlinkSeconds = 0.25f;
    static constexpr float kBlinkAlpha = 0.25f;
    static constexpr float kTimerFadeInSeconds = 0.5f;
    // An opponent's levels lie this far around the user's, before clamping to 1..100.
    static constexpr int kLevelOffsetMin = -3;
    static constexpr int kLevelOffsetEnd = 3;  // exclusive

    std::vector<engine::AssetRef<engine::bt::BehaviourTreeAsset>> AIBehaviourList;  // one drawn per opponent
    bool InfiniteTimer = false;  // the match time does not run
    float MatchLength = 240.0f;  // seconds
    float Timer = 0.0f;          // seconds left
    bool PlayingTicking = false;
    bool faded = false;  // the timer text's blink is at its low end
    std::vector<std::unique_ptr<RespawnObject>> RespawningPlayers;
    std::vector<UIPlayers> Players;  // the scoreboard, one row per car in the car list's order

    // The versus rules of the running match; null outside a versus match.
    static PVPGameModeManager* OfMatch();

    // The object that carries a versus car and its parts (its template's root), which a death hides.
    static engine::SceneObject& RootOf(NewCarClass& car);
    // The match's cars, the user's first; none before the spawner is there.
    const std::vector<engine::Ref<NewCarClass>>& Cars() const;
    // The car's index in the car list; -1 for none or a car not listed.
    int IndexOf(const NewCarClass* car) const;
    // The row of the car that joined last: its name and the level its card shows.
    void AddPlayerRow(const std::string& name, int level);
    // A pickup taken by the car: its row's tally grows; nothing for a car not listed.
    void CountPickup(const NewCarClass& car);
    float ActualTimer() const { return Timer; }

    void GameModeUpdate() override;
    void Initialize() override;
    // The opponents, then the intro.
    void StartGame() override;
    void EndGame() override;
    void CheckDeath(NewPlayerCar& dyingPlayer, NewCarClass* hitterScript) override;
    int GetPickupCount(int pickupType) override;
    void StartAllEngines() override;
    void StopAllEngines();
    void StartPVPMatch() override;
    // Drops an entry whose respawn completed or was cancelled.
    void FinishedRespawningList(RespawnObject* entry);
    // Cancels every pending respawn: the cars stay as they are.
    void CancelAllRespawns();

    // The next opponent from the stage's next record; it joins as the next car of the list.
    void SpawnAIPLayer();
    // An item of the rarity of `userItem` that the versus opponents may carry: a weapon, or an armour.
    // Where the rarity has none, logged and answered by the user's own weapon, or no armour; no armour
    // either for a user who wears none.
    const Item* GetRandomWeapon(const Item* userItem) const;
    const Item* GetRandomArmor(const Item* userItem) const;
    // The scoreboard ranked by kills, highest first, rows of equal kills in car order.
    std::vector<UIPlayers> Ranking() const;

private:
    const Item* DrawEquipment(const Item* userItem, ItemType type) const;
    engine::bt::BehaviourTreeAsset* GetRandomBehaviour() const;
    void Blink();

    bool timerFading_ = false;
    std::size_t opponentRecordsRead_ = 0;
};
