#include "combat/cars/NewPlayerCar.h"

#include "engine/content/TypeRegistry.h"

void NewPlayerCar::CustomAwake() {
    NewCarClass::CustomAwake();
    CarType = ::CarType::Player;
}

void NewPlayerCar::Describe(engine::TypeBuilder<NewPlayerCar>& type) {
    type.Base<NewCarClass>().Field("arrowDirection", &NewPlayerCar::arrowDirection);
}
