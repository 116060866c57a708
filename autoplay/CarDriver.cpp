#include "autoplay/CarDriver.h"

#include <cmath>

#include "combat/cars/NewPlayerCar.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/math/Math.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"

void CarDriver::Step() {
    const IGameManager* match = IGameManager::Instance();
    NewPlayerCar* car = match != nullptr ? match->UserCar.Get() : nullptr;
    ISpawnManager* spawner = match != nullptr ? match->SpawnManager.Get() : nullptr;
    const NewCarClass* target =
        car != nullptr && spawner != nullptr ? spawner->GetClosestEnemy(*car) : nullptr;
    if (target == nullptr) {
        stuckSeconds_ = 0.0f;
        backingSeconds_ = 0.0f;
        Drive(false, false, 0.0f);
        return;
    }
    const engine::Vec3 toTarget = target->Owner().Position() - car->Owner().Position();
    const engine::Vec3 flat{toTarget.x, 0.0f, toTarget.z};
    const float distance = engine::Magnitude(flat);
    float heading = engine::SignedAngle(car->Owner().Forward(), flat, engine::axis::Up);
    const auto* vehicle = car->vehicleBehaviour.Get();
    const float speed = vehicle != nullptr ? std::abs(vehicle->currentSpeed) : 0.0f;
    const WeaponPrefabScripts* weapon = car->playerStats.weaponScript.Get();
    // Backing away from what holds the car, the nose swinging round toward the target.
    if (backingSeconds_ > 0.0f) {
        backingSeconds_ -= engine::Time::DeltaTime();
        Drive(false, true, -heading);
        return;
    }
    // A car that does not move cannot fire; held against a wall or a car, it backs off.
    stuckSeconds_ = throttle_ && speed < stuckSpeed ? stuckSeconds_ + engine::Time::DeltaTime() : 0.0f;
    if (stuckSeconds_ > stuckTime) {
        stuckSeconds_ = 0.0f;
        backingSeconds_ = backOffTime;
    }
    // A target inside the turning circle is never caught by turning: drive on to open the gap.
    if (distance < turningRadius && std::abs(heading) > wideTurn) {
        heading = 0.0f;
    }
    // The bullets carry the car's own speed: within reach it goes no faster than it needs to fire
    // straight.
    const bool inReach = weapon != nullptr && distance < weapon->Range * reachShare;
    Drive(!inReach || speed < firingSpeed, false, heading);
}

void CarDriver::Drive(bool throttle, bool reverse, float heading) {
    Hold(engine::Key::W, throttle, throttle_);
    Hold(engine::Key::S, reverse, reverse_);
    Hold(engine::Key::A, heading < -straightAhead, left_);
    Hold(engine::Key::D, heading > straightAhead, right_);
}

void CarDriver::Hold(engine::Key key, bool down, bool& held) {
    if (down == held) {
        return;
    }
    held = down;
    if (down) {
        device_.KeyDown(device_.Frame(), key);
    } else {
        device_.KeyUp(device_.Frame(), key);
    }
}
