#pragma once
// What lower code reaches of the wave mode's drops (modes/DropStats.h): the static event through
// which a death asks for an item drop, and the stage's drop manager, which places gold.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "interfaces/profile/Item.h"

class IDropStats : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~IDropStats() override = 0;

    // An item drop asked for: where, of what rarity, for which enemy, and whether it ignores the
    // stage's drop chance. The stage's drop manager rolls and places it.
    static inline engine::Event<engine::Vec3, Rarity, std::string, bool> OnEnemyDeathDrop;

    static void CallOnEnemyDrop(const engine::Vec3& pos, Rarity type, const std::string& id,
                                bool ignoreChance) {
        OnEnemyDeathDrop.Raise(pos, type, id, ignoreChance);
    }

    // Places `amount` gold stacks at `pos`.
    virtual void DropGold(const engine::Vec3& pos, int amount) = 0;
    // The match's start: the stage's drop tables and counts.
    virtual void Init() = 0;
    // A wave starts: the per-wave counts of drops and hearts start afresh.
    virtual void ResetWaveValues() = 0;

protected:
    IDropStats() = default;
};

inline IDropStats::~IDropStats() = default;
