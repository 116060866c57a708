#pragma once
// An item the wave mode drops, shown by its icon and particles in its rarity's hue: it lies on the
// ground until the car drives over it or the wave is cleared, waits a moment, then flies to the
// user's car and shows the item's name there. The item itself was credited when it dropped. Pooled:
// it returns by switching off.

#include <string>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/content/Describe.h"
#include "engine/ui/Graphic.h"
#include "interfaces/modes/IInGameItem.h"
#include "interfaces/profile/Item.h"

class InGameItem : public IInGameItem {
public:
    static void Describe(engine::TypeBuilder<InGameItem>& type);

    static constexpr const char* kCollectTrigger = "Collect";

    const Item* ItemObj = nullptr;
    engine::Ref<engine::Image> ItemIcon;  // shows the item's icon
    engine::Ref<engine::Animator> Animator;
    int Amount = 1;
    engine::Ref<NewPlayerCar> targetPlayer;
    bool _shouldActivate = false;
    float _distance = 0.0f;
    float collectSpeed = 1.0f;
    bool _isCollected = true;
    std::vector<engine::Ref<engine::ParticleSystem>> coloredParticles;  // tinted by rarity
    float t = 0.0f;
    float wait = 0.75f;

    // Shows `item`, worth `amount`, and tints the particles in its rarity's hue.
    void Init(const Item& item, int amount);
    // Starts the flight to the user's car; nothing when switched off or collected already.
    void CollectItems();
    // What the car shows as the item arrives: the English name, and the amount from 2 on.
    std::string ArrivalText() const;

    void EnableStep() override;
    void DisableStep() override;
    void TriggerEnterStep(engine::Collider& other) override;
    void PhysicsStep() override;

private:
    void TintParticles(const engine::Color& rarityColor);
};
