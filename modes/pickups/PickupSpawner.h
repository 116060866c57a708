#pragma once
// A spot on the versus map where a pickup of one kind lies: it sets one out from the kind's pool and,
// once a car has taken it, sets out the next when the pooling manager's SpawnTime has passed with
// the match running. The map lists its spawners (MapScript), the versus mode asks them to set out
// their first pickups and counts what lies on the map.

#include <vector>

#include "combat/scene/PoolingManager.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"

class MapScript;
class NewPlayerCar;
class PVPPickup;

// The kind the map's author gave a spawner; the code goes by the map's list that holds it.
enum class PickupSpawnerType { Normal = 0, Special = 1 };
constexpr auto NamesOf(PickupSpawnerType) {
    return engine::EnumNames<PickupSpawnerType>(
        {{PickupSpawnerType::Normal, "Normal"}, {PickupSpawnerType::Special, "Special"}});
}

class PickupSpawner : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PickupSpawner>& type);

    bool Occupied = false;  // its pickup lies on the map
    Pickups PickupType = Pickups::Health;
    PickupSpawnerType SpawnerType = PickupSpawnerType::Normal;
    float timer = 0.0f;  // game seconds since its pickup was taken

    // How many pickups of the kind lie on the map: power-ups at its normal spawners, specials at its
    // special ones; health pickups are not counted.
    static int CountOnMap(const MapScript& map, Pickups pickupType);

    // A pickup of its kind from the pool, set out here; nothing while occupied or when the pool gives
    // none.
    void SpawnPickup();
    // Its pickup was taken by the car: empty again, the car's tally grows.
    void PickedUp(PVPPickup& pickup, NewPlayerCar& car);

    void FrameStep() override;
};
