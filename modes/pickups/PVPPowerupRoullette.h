#pragma once
// The roulette that hovers over a versus-mode car which took a power-up pickup. Its animation spins
// and, as the spin ends, calls GivePlayerPowerup, then ResetRoullette once it is over; the car's death
// calls ResetRoullette too, so a car that dies mid-spin gets nothing. The car takes no other power-up
// pickup while its roulette runs.

#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "enemies/scene/Followers.h"
#include "engine/content/Describe.h"
#include "engine/ui/Graphic.h"
#include "interfaces/modes/IPVPPowerupRoullette.h"
#include "interfaces/modes/PowerUpBehaviour.h"

class PVPPowerupRoullette : public IPVPPowerupRoullette {
public:
    static void Describe(engine::TypeBuilder<PVPPowerupRoullette>& type);

    engine::Ref<NewPlayerCar> OwnerScript;  // the car it spins for
    engine::Ref<FollowerScript> Follower;   // keeps it over the car
    bool Initialized = false;
    PowerUpBehaviour* ChosenPowerup = nullptr;  // the match's behaviour it grants
    engine::Ref<engine::Image> PowerupIcon;
    bool GavePowerup = false;
    engine::Ref<engine::Text> PowerupName;
    engine::Ref<engine::Text> PowerupNameOutline;  // an outline copy, hidden for the Arabic name

    void Initialize(PowerUpBehaviour& powerup, NewPlayerCar& car);
    // Grants the power-up to the car, uncounted, with its small icon; nothing unless initialised.
    void GivePlayerPowerup();
    // Forgets the car and goes back to the pool, granted or not.
    void ResetRoullette();

private:
    void ShowName(const PowerUp& powerup);
    // The car's small icon of the power-up counts one more, or a new one comes from the pool.
    static void AddSmallIcon(const PowerUp& powerup, NewPlayerCar& car);
};
