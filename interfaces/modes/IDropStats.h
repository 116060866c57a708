#pragma once
// What lower code reaches of the wave mode's drops (modes/drops/DropStats.h): the static event through
// which a death asks for an item drop, and the stage's drop manager, which places gold and keeps the
// items the run has gained.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "interfaces/profile/InventorySlot.h"
#include "interfaces/profile/Item.h"

class IDropStats : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~IDropStats() override = 0;

    // An item drop asked for: where, of what rarity, for which enemy, and whether it ignores the
    // stage's drop chance. The stage's drop manager rolls and places it; cleared when that manager
    // goes, so that a request of a later scene never reaches it.
    static inline engine::Event<engine::Vec3, Rarity, std::string, bool> OnEnemyDeathDrop;

    static void CallOnEnemyDrop(const engine::Vec3& pos, Rarity type, const std::string& id,
                                bool ignoreChance) {
        OnEnemyDeathDrop.Raise(pos, type, id, ignoreChance);
    }

    // The items the run has gained, one slot an item with its amounts by level; the game over tallies
    // them.
    std::vector<VXH::InventorySlot> PickedItems;

    // Places `amount` gold stacks at `pos`, crediting each while the match runs.
    virtual void DropGold(const engine::Vec3& pos, int amount) = 0;
    // The match's start: the stage's drop tables and counts (the stage's drop manager; nothing here).
    virtual void Init() {}
    // Adds to the item's slot of PickedItems at the item's level, or appends a slot (the stage's drop
    // manager; nothing here).
    virtual void AddPickedItem(const Item& /*item*/, int /*amount*/) {}
    void ClearPickedItems() { PickedItems.clear(); }
    // Refills the wave's drop budgets from the current wave; the wave rules call it as a wave starts
    // (the stage's drop manager; nothing here).
    virtual void ResetWaveValues() {}

protected:
    IDropStats() = default;
};

inline IDropStats::~IDropStats() = default;
