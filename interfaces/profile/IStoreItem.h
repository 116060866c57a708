#pragma once
// What the between-rounds store (hud/InGameGarageUIScript.h) reaches of one of its offers
// (profile/StoreItem.h), which prices, sells and grants it.

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

class Item;
class PowerUpBehaviour;

// What an offer of the store sells, as its purchase's analytics name it; None is a visit without one.
enum class InGameGarageCategory { RandomItem = 0, RandomPowerup = 1, Heal = 2, Resource = 3, None = 4 };
constexpr auto NamesOf(InGameGarageCategory) {
    return engine::EnumNames<InGameGarageCategory>({{InGameGarageCategory::RandomItem, "RandomItem"},
                                                    {InGameGarageCategory::RandomPowerup, "RandomPowerup"},
                                                    {InGameGarageCategory::Heal, "Heal"},
                                                    {InGameGarageCategory::Resource, "Resource"},
                                                    {InGameGarageCategory::None, "None"}});
}

class IStoreItem : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~IStoreItem() override = 0;

    // An offer of `itemAmount` of the item, or of one power-up, in gold when `softCurrencyCheck`
    // holds, else in gems, less `discountAmount` percent.
    virtual void Initialize(const Item& item, int itemAmount, bool softCurrencyCheck, int discountAmount) = 0;
    virtual void Initialize(PowerUpBehaviour& powerup, bool softCurrencyCheck, int discountAmount) = 0;
    // Reveals the offer set up.
    virtual void ActivateAnimation() = 0;
    // Hides and clears it as the store closes.
    virtual void ResetStoreItem() = 0;

protected:
    IStoreItem() = default;
};

inline IStoreItem::~IStoreItem() = default;
