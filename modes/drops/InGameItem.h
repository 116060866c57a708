#pragma once
// An item the wave mode drops (GroundPickup.h), shown by its icon and by particles in its rarity's hue:
// set out at every activation, it flies to the user's car once collected and shows the item's name
// there. The item itself was credited when it dropped. Pooled: it returns by switching off.

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/content/Describe.h"
#include "engine/ui/Graphic.h"
#include "interfaces/modes/IInGameItem.h"
#include "interfaces/profile/Item.h"
#include "modes/drops/GroundPickup.h"

class InGameItem : public GroundPickup<InGameItem, IInGameItem> {
public:
    static void Describe(engine::TypeBuilder<InGameItem>& type);

    const Item* ItemObj = nullptr;
    engine::Ref<engine::Image> ItemIcon;  // shows the item's icon
    int Amount = 1;
    float collectSpeed = 1.0f;                                          // the flight's speed factor
    std::vector<engine::Ref<engine::ParticleSystem>> coloredParticles;  // tinted by rarity
    float wait = 0.75f;  // seconds on the ground once collected

    // Shows `item`, worth `amount`, and tints the particles in its rarity's hue.
    void Init(const Item& item, int amount);
    // What the car shows as the item arrives: the English name, and the amount from 2 on.
    std::string ArrivalText() const;

    void EnableStep() override { SetOut(); }

private:
    friend class GroundPickup<InGameItem, IInGameItem>;
    float& FlightSpeed() { return collectSpeed; }
    float& GroundWait() { return wait; }
    // Driving over it sounds also when it is already on its way.
    void CollectedByCar();
    void Arrive(NewPlayerCar& car);
    void TintParticles(const engine::Color& rarityColor);
};
