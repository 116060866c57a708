/*
 * Sets a gold stack out when it is enabled in a running match and pays out its display value on
 * arrival; GroundPickup runs everything between the two.
 */
#include "modes/drops/GoldStack.h"

#include "engine/content/TypeRegistry.h"
#include "interfaces/profile/IGameStatics.h"

void GoldStack::EnableStep() {
    if (IGameManager::MatchStarted()) {
        SetOut();
    }
}

void GoldStack::Arrive(NewPlayerCar& car) {
    IGameStatics* statics = IGameStatics::Instance();
    // Without statics the car is still called, with 0 coins.
    const int amount = statics != nullptr ? statics->GoldStackAmount() : 0;
    if (statics != nullptr) {
        statics->AddMissionTracker(kGoldMission, static_cast<float>(amount));
    }
    car.CollectCoins(amount);
}

void GoldStack::Describe(engine::TypeBuilder<GoldStack>& type) {
    type.Base<IGoldStack>()
        .Field("Animator", &GoldStack::Animator)
        .Operation("CollectItems", &GoldStack::CollectItems);
}
