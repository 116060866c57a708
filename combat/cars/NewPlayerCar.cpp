#include "combat/cars/NewPlayerCar.h"

void NewPlayerCar::CustomAwake() {
    NewCarClass::CustomAwake();
    CarType = ::CarType::Player;
}
