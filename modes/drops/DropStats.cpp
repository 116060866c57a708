/*
 * Decides what a killed enemy leaves behind, takes the pickup from the match's pools and books the
 * reward at once. A request on OnEnemyDeathDrop reaches LevelDrops::EnemyDeathDrop, which passes
 * through RollItem, DropItem and AddPickedItem for an item and through DropHeart for a heart. Init
 * has to run first, since it registers that handler, and ResetWaveValues has to fill the two
 * budgets, which start at 0 and are counted down here. Gold takes its own path through DropGold
 * and uses no budget.
 */
#include "modes/drops/DropStats.h"

#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/LootTableScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/Drops.h"
#include "modes/GameManager.h"
#include "modes/drops/InGameItem.h"

namespace {

// Null both when there is no pooling manager and when the match has one of another type, so
// callers need a single check.
PVEPoolingManager* DropPools() {
    return dynamic_cast<PVEPoolingManager*>(PoolingManager::OfMatch());
}

}  // namespace

void DropStats::Init() {
    const IGameStatics* statics = IGameStatics::Instance();
    const Drops* catalogue = statics != nullptr ? statics->DropsCatalogue() : nullptr;
    // Without a catalogue the lists and templates keep what they held; LevelDrops::Init still
    // registers its handler afterwards.
    if (catalogue == nullptr) {
        return;
    }
    CommonItems = catalogue->CommonItems;
    UnCommonItems = catalogue->UnCommonItems;
    RareItems = catalogue->RareItems;
    Resources = catalogue->Resources;
    heart = catalogue->Heart;
    GoldStack = catalogue->Gold;
}

void DropStats::EnemyDeathDrop(engine::Vec3 /*pos*/, Rarity /*type*/, std::string /*id*/,
                               bool /*ignoreChance*/) {}

void DropStats::DropGold(const engine::Vec3& pos, int amount) {
    PVEPoolingManager* pools = DropPools();
    if (pools == nullptr || !pools->GoldDropPooler) {
        return;
    }
    IGameStatics* statics = IGameStatics::Instance();
    // The amount counts stacks, not gold: 3 stacks worth 10 each credit 30. Zero or less drops
    // nothing.
    for (int stack = 0; stack < amount; ++stack) {
        IGoldStack* gold = pools->GoldDropPooler->GetObject();
        // A stack the pool can't supply is not credited, unlike an item, which DropItem credits
        // even without a pickup.
        if (gold == nullptr) {
            continue;
        }
        gold->Owner().SetPosition(pos);
        if (!IGameManager::MatchStarted() || statics == nullptr) {
            continue;
        }
        const int worth = statics->GoldStackAmount();
        statics->CreditDroppedGold(worth);
        if (GameManager* match = GameManager::Instance()) {
            match->CollectedGold += worth;
        }
    }
}

void DropStats::AddPickedItem(const Item& item, int amount) {
    for (VXH::InventorySlot& slot : PickedItems) {
        // Items are matched by address, so two Item objects with equal IDs would fill two slots.
        if (slot.item == &item) {
            slot.AddToAmount(amount, item.Level);
            return;
        }
    }
    const IGameStatics* statics = IGameStatics::Instance();
    const Drops* catalogue = statics != nullptr ? statics->DropsCatalogue() : nullptr;
    PickedItems.emplace_back(item, amount, catalogue != nullptr ? catalogue->GetId(item) : item.ID);
}

void DropStats::DestroyStep() {
    OnEnemyDeathDrop.Clear();
}

void LevelDrops::Init() {
    DropStats::Init();
    // Clearing before adding keeps a repeated Init from answering each request twice.
    OnEnemyDeathDrop.Clear();
    OnEnemyDeathDrop.Add(this, &LevelDrops::EnemyDeathDrop);
}

void LevelDrops::ResetWaveValues() {
    const IWaveManager* waves = IWaveManager::OfMatch();
    const EnemyFormations* wave = waves != nullptr ? waves->CurrentWave() : nullptr;
    // Outside a wave the budgets stay as they are. Inside one they are replaced, so drops left
    // over from the last wave don't carry over.
    if (wave == nullptr) {
        return;
    }
    numOfHeartsToDrop = wave->numOfHearts;
    numOfDrops = wave->numOfDrops;
}

void LevelDrops::EnemyDeathDrop(engine::Vec3 pos, Rarity /*type*/, std::string /*id*/, bool ignoreChance) {
    const IGameManager* match = IGameManager::Instance();
    const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr;
    if (stage == nullptr) {
        return;
    }
    engine::RandomGenerator& random = IGameStatics::LootRandom();
    // Rolled even when the drop is forced or the budget is spent, so neither changes how many
    // numbers are drawn up to here.
    const int dropRoll = random.Next(0, kRollLimit);
    // The comparison is strict: a chance of 30 passes for rolls 0 to 29, a chance of 0 never does
    // and 100 always does.
    const bool byChance = numOfDrops >= 1 && stage->ItemDropChance > static_cast<float>(dropRoll);
    if (ignoreChance || byChance) {
        // A forced drop leaves the budget alone. A chance drop pays for itself before the item is
        // rolled, even if the tables then yield none.
        if (!ignoreChance) {
            --numOfDrops;
        }
        if (const MultipleLootTablesScriptable* tables = stage->stageDropsLootTable.Get()) {
            if (const Item* item = RollItem(*tables)) {
                DropItem(pos, *item, item->Type == ItemType::Resource ? stage->ResourceModifier : 1);
            }
        }
    }
    // The heart has its own roll and budget; ignoreChance does not force it, and an item drop does
    // not exclude it.
    const int heartRoll = random.Next(0, kRollLimit);
    if (stage->healthDropChance > static_cast<float>(heartRoll) && numOfHeartsToDrop >= 1) {
        DropHeart(pos);
    }
}

const Item* LevelDrops::RollItem(const MultipleLootTablesScriptable& tables) {
    engine::RandomGenerator& random = IGameStatics::LootRandom();
    const int tableRoll = random.Next(0, kRollLimit);
    const int itemRoll = random.Next(0, kRollLimit);
    // A threshold of 30 gives the resource table rolls 0 to 30. The third number is drawn only for
    // an item table, after the item roll, so a call uses two or three numbers and their order
    // matters to a repeatable sequence.
    const LootTableScriptable* table = tableRoll > tables.ResourceTableChance
                                           ? tables.RequestItemTable(random.Next(0, kRollLimit))
                                           : tables.resourceTable.Get();
    return table != nullptr ? table->RequestItem(itemRoll) : nullptr;
}

void LevelDrops::DropItem(const engine::Vec3& pos, const Item& item, int amount) {
    PVEPoolingManager* pools = DropPools();
    // The pickup is optional: with no pool or no free object the item is still credited below.
    if (pools != nullptr && pools->ItemDropPooler) {
        if (auto* pickup = dynamic_cast<InGameItem*>(pools->ItemDropPooler->GetObject())) {
            pickup->Init(item, amount);
            pickup->Owner().SetPosition(pos);
        }
    }
    if (!IGameManager::MatchStarted()) {
        return;
    }
    if (IGameStatics* statics = IGameStatics::Instance()) {
        statics->CreditDroppedItem(item, amount);
    }
    AddPickedItem(item, amount);
}

void LevelDrops::DropHeart(engine::Vec3 pos) {
    PVEPoolingManager* pools = DropPools();
    IHealthDrop* heartDrop =
        pools != nullptr && pools->HealthDropPooler ? pools->HealthDropPooler->GetObject() : nullptr;
    if (heartDrop != nullptr) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySfx(AudioType::HealthDrop);
        }
        pos.y = 0.0f;
        heartDrop->Owner().SetPosition(pos);
    }
    // Counted and recorded even when no pickup could be shown. The budget is not checked here, so
    // the caller must have found at least 1 left.
    --numOfHeartsToDrop;
    if (IGameStatics* statics = IGameStatics::Instance()) {
        statics->RecordDroppedHeart();
    }
}

void DropStats::Describe(engine::TypeBuilder<DropStats>& type) {
    type.Base<IDropStats>();
}

void LevelDrops::Describe(engine::TypeBuilder<LevelDrops>& type) {
    type.Base<DropStats>()
        .Field("numOfHeartsToDrop", &LevelDrops::numOfHeartsToDrop)
        .Field("numOfDrops", &LevelDrops::numOfDrops)
        .Operation("ResetWaveValues", &LevelDrops::ResetWaveValues);
}
