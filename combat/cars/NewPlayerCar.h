#pragma once
// The player-side car: the user's own car in every match and the computer-driven opponents of a
// versus match. It owns the armour behaviours of its equipped armour and the power-ups it picks up.
// For now it is the car base marked as a player car; its equipment, stats, weapon, special attack,
// damage gates and death handling come with the player car itself.

#include "combat/cars/NewCarClass.h"
#include "engine/content/Describe.h"

class NewPlayerCar : public NewCarClass {
public:
    static void Describe(engine::TypeBuilder<NewPlayerCar>& type);

    bool UserCar = false;  // this is the user's car; set by the spawning match manager
    // Under the car, showing which way it drives: the input flips it backward while it reverses.
    engine::Ref<engine::SceneObject> arrowDirection;

    void CustomAwake() override;
};
