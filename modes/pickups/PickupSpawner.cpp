/*
 * Keeps one spot on the versus map supplied with pickups. SpawnPickup fetches one from the pool
 * and subscribes to its event, PickedUp frees the spot and restarts the wait, and FrameStep counts
 * the wait and spawns again. Occupied ties them together: while it is true, no time is counted and
 * nothing is spawned.
 */
#include "modes/pickups/PickupSpawner.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "interfaces/modes/IGameManager.h"
#include "modes/MapScript.h"
#include "modes/PVPGameModeManager.h"
#include "modes/pickups/PVPPickup.h"

namespace {

PVPPoolingManager* VersusPools() {
    return dynamic_cast<PVPPoolingManager*>(PoolingManager::OfMatch());
}

// Empty references in the list are skipped; the plain function pointer is enough because the tests
// passed in capture nothing.
int CountOccupied(const std::vector<engine::Ref<PickupSpawner>>& spawners,
                  bool (*counts)(const PickupSpawner&)) {
    return static_cast<int>(std::count_if(spawners.begin(), spawners.end(), [counts](const auto& spawner) {
        return spawner && spawner->Occupied && counts(*spawner);
    }));
}

}  // namespace

int PickupSpawner::CountOnMap(const MapScript& map, Pickups pickupType) {
    switch (pickupType) {
        case Pickups::Powerup:
            return CountOccupied(map.NormalPickupSpawns, [](const PickupSpawner& spawner) {
                return spawner.PickupType == Pickups::Powerup;
            });
        case Pickups::Special:
            // Every occupied spawner in the special list counts, whatever its own PickupType says.
            return CountOccupied(map.SpecialPickupsSpawns, [](const PickupSpawner&) { return true; });
        case Pickups::Health:
            break;
    }
    return 0;
}

void PickupSpawner::SpawnPickup() {
    if (Occupied) {
        return;
    }
    PVPPoolingManager* pools = VersusPools();
    Brackwyn::Common::ObjectPooler<IPVPPickup>* pool =
        pools != nullptr ? pools->PickupPool(PickupType) : nullptr;
    auto* pickup = dynamic_cast<PVPPickup*>(pool != nullptr ? pool->GetObject() : nullptr);
    if (pickup == nullptr) {
        return;
    }
    // The reset comes before the pickup is offered: it clears Collected from the last use and, for
    // a power-up pickup, draws the new content.
    pickup->ResetPickup();
    pickup->Owner().SetPosition(Owner().Position());
    pickup->CallOnPickup.Add(this, &PickupSpawner::PickedUp);
    Occupied = true;
}

void PickupSpawner::PickedUp(PVPPickup& pickup, NewPlayerCar& car) {
    Occupied = false;
    timer = 0.0f;
    if (PVPGameModeManager* versus = PVPGameModeManager::OfMatch()) {
        versus->CountPickup(car);
    }
    // The pooled pickup may next be set out by another spawner; with this handler left on, that
    // taking would also free this spot and be counted twice.
    pickup.CallOnPickup.Remove(this, &PickupSpawner::PickedUp);
}

void PickupSpawner::FrameStep() {
    const PVPPoolingManager* pools = VersusPools();
    if (Occupied || pools == nullptr || !IGameManager::MatchStarted()) {
        return;
    }
    if (timer < pools->SpawnTime) {
        timer += engine::Time::DeltaTime();
    }
    // A failed spawn leaves the timer full and the spot free, so it is tried again on the next
    // frame. With a SpawnTime of 10 and frames of 0.5 seconds, the first try comes on the 20th
    // counted frame.
    if (timer >= pools->SpawnTime) {
        SpawnPickup();
    }
}

void PickupSpawner::Describe(engine::TypeBuilder<PickupSpawner>& type) {
    type.Field("PickupType", &PickupSpawner::PickupType).Field("SpawnerType", &PickupSpawner::SpawnerType);
}
