#pragma once
// A wave-mode stage: rounds of waves of enemies, one map per round, the loot tables of its drops and
// of its between-rounds store, what each kind of kill yields, the equipment it may impose and the
// stage that winning it unlocks. Combat reads its rounds to pool the enemy kinds before the match;
// the game modes play it.

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/math/Color.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"
#include "interfaces/modes/LootTableScriptable.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "interfaces/profile/Item.h"

namespace engine {
class Content;
}

// One wave, or the formation of the extra enemies that some enemies spawn.
class EnemyFormations : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<EnemyFormations>& type);

    std::vector<engine::AssetRef<NormalEnemyScriptable>> enemyScriptables;  // the kinds, in spawn order
    std::vector<int> enemyNumbers;                                          // how many of each kind
    bool givesLevel = false;                                                // clearing it grants a level-up
    int numOfHearts = 0;                                                    // heart drops available during it
    int numOfDrops = 0;  // item drops available during it; its mini-boss forces as many

private:
    std::vector<std::string> Problems() const;
};

// One round: its waves in the order they are played, and the colours of its bar in the wave display.
struct RoundFormations {
    static void Describe(engine::TypeBuilder<RoundFormations>& type);

    std::vector<engine::AssetRef<EnemyFormations>> waves;
    engine::Color roundColor = engine::colors::White;
    engine::Color roundShadowColor = engine::colors::White;
};

// What kind of wave a wave of a stage is: the last of a round is its mini-boss wave, and in the last
// round the boss wave instead; every other wave is normal.
enum class WaveKind { Normal, MiniBoss, Boss };

class StageScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<StageScriptable>& type);
    // The pack's check that every stage's unlock target is the ID of one of its stages.
    static std::vector<engine::ContentError> CheckUnlockTargets(const engine::Content& content);

    std::string ID;  // the key of the stage in the profile, the stage list and the transactions
    engine::AssetRef<MultipleLootTablesScriptable>
        garageStoreSpawnTable;                                           // the between-rounds store's offers
    engine::AssetRef<MultipleLootTablesScriptable> stageDropsLootTable;  // killed enemies' item drops
    std::vector<RoundFormations> StageRounds;                            // played in list order
    std::vector<engine::Prefab> mapPrefabs;                              // round i is played on map i
    std::string StageSprite;                                             // stage selection picture
    std::string StageGameOverSprite;                                     // the game-over screen's picture
    std::vector<std::string> Title;  // the name by language: English, then Arabic
    float ItemDropChance = 15.0f;    // percent: a killed normal enemy drops an item
    float healthDropChance = 2.0f;   // percent: a kill drops a heart
    int NormalEnemyXP = 30;
    int MiniBossEnemyXP = 50;
    int BossEnemyXP = 250;
    int NormalEnemyGoldStackNum = 1;
    int MiniBossEnemyGoldStackNum = 3;
    int BossEnemyGoldStackNum = 6;  // the boss's own death sequence drops them
    int ResourceModifier = 1;       // how many of a resource one drop gives
    std::string StageIDToUnlock;    // the ID of the stage winning unlocks; empty: none
    // The equipment the stage imposes when OverrideEquipment is set: the car at its own level, the
    // weapon and the armour at these levels.
    engine::AssetRef<CarStatsScriptable> DefCar;
    engine::AssetRef<EquipmentItem> DefWpn;
    int DefWpnLvl = 0;
    engine::AssetRef<EquipmentItem> DefArmor;
    int DefArmorLvl = 0;
    bool OverrideEquipment = false;
    // Totals for whoever edits the stage (CalculateAll); nothing in the game reads them.
    float TotalExperience = 0.0f;
    float TotalNumberOfEnemies = 0.0f;
    float TotalDrops = 0.0f;
    float TotalGold = 0.0f;
    float TotalHearts = 0.0f;

    // The kind of wave `wave` of round `round`.
    WaveKind KindOfWave(std::size_t round, std::size_t wave) const;
    // The experience and the gold stacks of a kill in a wave of that kind.
    int ExperienceOf(WaveKind kind) const;
    int GoldStacksOf(WaveKind kind) const;
    // The number of waves of all rounds.
    int TotalWaves() const;

private:
    // What would hang or overrun a run: no rounds, a round without waves, too few maps, a boss wave
    // without enemies, an imposed equipment that is not whole.
    std::vector<std::string> Problems() const;
};
