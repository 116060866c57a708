#pragma once
// The wave scene's drops. DropStats takes the run's lists and pickup templates from the item catalogue,
// places gold and keeps the items the run gained; LevelDrops, the stage's drop manager, answers the
// drop requests of killed enemies with the stage's rule: rolls of the loot generator against the
// stage's chances and the current wave's budgets, an item from the stage's loot tables, a heart.
//
// Gold and items are credited as they drop, while the match runs; the pickups that then fly to the car
// only show them. A heart is recorded as it drops and heals when it arrives.

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/StageScriptable.h"

class DropStats : public IDropStats {
public:
    static void Describe(engine::TypeBuilder<DropStats>& type);

    std::vector<engine::AssetRef<Item>> CommonItems;  // copied from the catalogue by Init
    std::vector<engine::AssetRef<Item>> UnCommonItems;
    std::vector<engine::AssetRef<Item>> RareItems;
    std::vector<engine::AssetRef<Item>> Resources;
    engine::Prefab heart;      // the catalogue's heart pickup
    engine::Prefab GoldStack;  // the catalogue's gold pickup

    // Copies the catalogue's lists and templates; the wave-mode match manager calls it as the match
    // starts.
    void Init() override;
    // The answer to a drop request; nothing here.
    virtual void EnemyDeathDrop(engine::Vec3 pos, Rarity type, std::string id, bool ignoreChance);

    void DropGold(const engine::Vec3& pos, int amount) override;
    void AddPickedItem(const Item& item, int amount) override;

    // A destroyed manager, or one whose scene goes, leaves no handler behind on the static request.
    void DestroyStep() override;
};

class LevelDrops : public DropStats {
public:
    static void Describe(engine::TypeBuilder<LevelDrops>& type);

    static constexpr int kRollLimit = 100;  // every roll is a whole number of 0 to 99

    int numOfHeartsToDrop = 0;  // hearts still allowed in the current wave
    int numOfDrops = 0;         // chance item drops still allowed in the current wave

    // Also makes this the only answer to the drop requests.
    void Init() override;
    void EnemyDeathDrop(engine::Vec3 pos, Rarity type, std::string id, bool ignoreChance) override;
    // Both budgets from the current wave; nothing outside a wave-mode match.
    void ResetWaveValues() override;

private:
    // The item of a drop that happens: the resources for a table roll up to the tables' threshold,
    // else the rarity table of a third roll; then the item roll.
    static const Item* RollItem(const MultipleLootTablesScriptable& tables);
    void DropItem(const engine::Vec3& pos, const Item& item, int amount);
    void DropHeart(engine::Vec3 pos);
};
