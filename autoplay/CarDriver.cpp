#include "autoplay/CarDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "combat/bullets/BaseBulletScript.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"

namespace {

// The ring the car circles a target on, as a share of its reach.
constexpr float kRingShare = 0.75f;
// Walls and obstacles are looked for at this height, above the ground and below their tops.
constexpr float kLookHeight = 0.5f;
constexpr float kHardTurn = 90.0f;
// A shielded enemy counts as this many metres farther off than it is, one given up on as this many.
constexpr float kShieldedFarther = 1e6f;
constexpr float kGivenUpFarther = 1e5f;
// How often the way a target goes is sampled, and how many samples are kept.
constexpr float kTrackInterval = 0.5f;
constexpr std::size_t kTrackSamples = 80;
// The samples a target's speed is taken over.
constexpr std::size_t kSpeedSamples = 5;

engine::Vec3 Flat(const engine::Vec3& v) {
    return {v.x, 0.0f, v.z};
}

// The nearest live enemy the car's shots can hurt; one given up on, and then a shielded one, only
// when there is no other.
const NewCarClass* PickTarget(const ISpawnManager& spawner, const NewCarClass& car,
                              const std::vector<std::pair<const NewCarClass*, float>>& givenUp) {
    const NewCarClass* best = nullptr;
    float bestDistance = 0.0f;
    for (const engine::Ref<NewCarClass>& entry : spawner.enemyList) {
        const NewCarClass* enemy = entry.Get();
        if (enemy == nullptr || enemy == &car || enemy->Dead()) {
            continue;
        }
        const float distance =
            engine::Magnitude(Flat(enemy->Owner().Position() - car.Owner().Position())) +
            (enemy->invincible ? kShieldedFarther : 0.0f) +
            (std::ranges::any_of(givenUp, [&](const auto& left) { return left.first == enemy; })
                 ? kGivenUpFarther
                 : 0.0f);
        if (best == nullptr || distance < bestDistance) {
            best = enemy;
            bestDistance = distance;
        }
    }
    return best;
}

engine::Vec3 GroundVelocity(const NewCarClass& car) {
    const auto* vehicle = car.vehicleBehaviour.Get();
    return vehicle != nullptr ? Flat(vehicle->GetVehicleVelocity()) : engine::Vec3{0.0f};
}

}  // namespace

void CarDriver::Step() {
    const IGameManager* match = IGameManager::Instance();
    NewPlayerCar* car = match != nullptr ? match->UserCar.Get() : nullptr;
    const ISpawnManager* spawner = match != nullptr ? match->SpawnManager.Get() : nullptr;
    const float now = engine::Time::GameTime();
    std::erase_if(givenUp_, [&](const auto& entry) { return entry.second <= now; });
    const NewCarClass* target =
        car != nullptr && spawner != nullptr ? PickTarget(*spawner, *car, givenUp_) : nullptr;
    Follow(target);
    if (target == nullptr) {
        stuckSeconds_ = 0.0f;
        backingSeconds_ = 0.0f;
        Drive(false, false, 0.0f);
        return;
    }
    const engine::Vec3 toTarget = Flat(target->Owner().Position() - car->Owner().Position());
    const float distance = engine::Magnitude(toTarget);
    const auto* vehicle = car->vehicleBehaviour.Get();
    const float speed = vehicle != nullptr ? std::abs(vehicle->currentSpeed) : 0.0f;
    const WeaponPrefabScripts* weapon = car->playerStats.weaponScript.Get();
    // Backing away from what holds the car, the nose swinging round toward the target.
    if (backingSeconds_ > 0.0f) {
        backingSeconds_ -= engine::Time::DeltaTime();
        Drive(false, true, -engine::SignedAngle(car->Owner().Forward(), toTarget, engine::axis::Up));
        return;
    }
    // A car that does not move cannot fire; held against a wall or a car, it backs off.
    stuckSeconds_ = throttle_ && speed < stuckSpeed ? stuckSeconds_ + engine::Time::DeltaTime() : 0.0f;
    if (stuckSeconds_ > stuckTime) {
        stuckSeconds_ = 0.0f;
        backingSeconds_ = backOffTime;
    }
    const bool inReach = weapon != nullptr && distance < weapon->Range * reachShare;
    // A target too fast to run down is waited for where its way comes nearest.
    if (!inReach && TargetSpeed() > ambushSpeed) {
        const engine::Vec3 toSpot = Flat(NearestOnTrack(car->Owner().Position()) - car->Owner().Position());
        const float toGo = engine::Magnitude(toSpot);
        const bool there = toGo < ambushSpot;
        const float heading =
            engine::SignedAngle(car->Owner().Forward(), there ? toTarget : toSpot, engine::axis::Up);
        // Run past the spot, or moving on it to turn, the car only circles round it: it comes in
        // slowly and stops there, its gun turning on its own, and backs into a spot close behind.
        if (!there && toGo < turningRadius && std::abs(heading) > kHardTurn) {
            Drive(false, true, -heading);
            return;
        }
        const bool braking = MustBrake(speed, toGo, ambushSpot) || (there && speed > brakingSpeed);
        Drive(!braking && !there, braking, OffObstacles(*car, heading));
        return;
    }
    float heading =
        engine::SignedAngle(car->Owner().Forward(), Course(*car, *target, inReach), engine::axis::Up);
    // A target inside the turning circle is never caught by turning: drive on to open the gap.
    if (!inReach && distance < turningRadius && std::abs(heading) > wideTurn) {
        heading = 0.0f;
    }
    // The bullets carry the car's own speed: within reach it goes no faster than it needs to fire
    // straight, and brakes when it comes in fast, rather than sweeping past a target that keeps
    // its distance. Closing in from full speed, that takes more road than its weapon's range.
    const float closing = distance > 0.0f
                              ? glm::dot(GroundVelocity(*car) - GroundVelocity(*target), toTarget / distance)
                              : 0.0f;
    const bool braking =
        weapon != nullptr && speed > brakingSpeed &&
        (distance < weapon->Range || MustBrake(closing, distance, weapon->Range * reachShare));
    Drive(!braking && (!inReach || speed < firingSpeed), braking, OffObstacles(*car, heading));
}

bool CarDriver::MustBrake(float closing, float distance, float within) const {
    const float brakingDistance =
        (closing * closing - brakingSpeed * brakingSpeed) / (2.0f * brakingDeceleration);
    return closing > brakingSpeed && distance < within + brakingDistance;
}

void CarDriver::Follow(const NewCarClass* target) {
    const float now = engine::Time::GameTime();
    if (target != chased_ || target == nullptr) {
        chased_ = target;
        chasedHealth_ = target != nullptr ? target->MainHealth : 0.0f;
        chasedSince_ = now;
        track_.clear();
        nextSample_ = now;
        return;
    }
    if (target->MainHealth < chasedHealth_) {
        chasedSince_ = now;
    }
    chasedHealth_ = target->MainHealth;
    if (now - chasedSince_ > giveUpTime) {
        givenUp_.emplace_back(target, now + giveUpTime);
        chased_ = nullptr;
        return;
    }
    if (now >= nextSample_) {
        nextSample_ = now + kTrackInterval;
        if (track_.size() == kTrackSamples) {
            track_.erase(track_.begin());
        }
        track_.push_back(Flat(target->Owner().Position()));
    }
}

float CarDriver::TargetSpeed() const {
    // Over the way of the last few samples, so that a target turning about does not seem to stop.
    const std::size_t first = track_.size() > kSpeedSamples ? track_.size() - kSpeedSamples : 0;
    if (track_.size() - first < 2) {
        return 0.0f;
    }
    float way = 0.0f;
    for (std::size_t i = first + 1; i < track_.size(); ++i) {
        way += engine::Magnitude(track_[i] - track_[i - 1]);
    }
    return way / (kTrackInterval * static_cast<float>(track_.size() - first - 1));
}

engine::Vec3 CarDriver::NearestOnTrack(const engine::Vec3& position) const {
    // Between samples too: a fast target's lie farther apart than the spot the car waits in.
    engine::Vec3 nearest = track_.front();
    for (std::size_t i = 1; i < track_.size(); ++i) {
        const engine::Vec3 along = track_[i] - track_[i - 1];
        const float length = engine::SqrMagnitude(along);
        const float share =
            length > 0.0f ? engine::Clamp01(glm::dot(Flat(position) - track_[i - 1], along) / length) : 0.0f;
        const engine::Vec3 point = track_[i - 1] + along * share;
        if (engine::SqrMagnitude(Flat(point - position)) < engine::SqrMagnitude(Flat(nearest - position))) {
            nearest = point;
        }
    }
    return nearest;
}

engine::Vec3 CarDriver::Course(const NewPlayerCar& car, const NewCarClass& target, bool inReach) {
    const engine::Vec3 position = car.Owner().Position();
    const engine::Vec3 toTarget = Flat(target.Owner().Position() - position);
    const float distance = engine::Magnitude(toTarget);
    engine::Vec3 course = toTarget;
    if (inReach && distance > 0.0f) {
        // Round the target, drawn in or pushed out toward the ring.
        const engine::Vec3 toward = toTarget / distance;
        const float ring = car.playerStats.weaponScript->Range * reachShare * kRingShare;
        const engine::Vec3 round{toward.z * circling_, 0.0f, -toward.x * circling_};
        course = round + toward * std::clamp(2.0f * (distance - ring) / ring, -1.0f, 1.0f);
    }
    // What comes too close pushes the car's way off it, the nearer the harder.
    const ISpawnManager* spawner = ISpawnManager::OfMatch();
    for (const engine::Ref<NewCarClass>& entry : spawner->enemyList) {
        const NewCarClass* enemy = entry.Get();
        if (enemy == nullptr || enemy->Dead()) {
            continue;
        }
        const engine::Vec3 away = Flat(position - enemy->Owner().Position());
        const float gap = engine::Magnitude(away);
        if (gap > 0.0f && gap < keepAway) {
            course += away / gap * (2.0f * (keepAway - gap) / keepAway);
        }
    }
    return course;
}

float CarDriver::OffObstacles(const NewPlayerCar& car, float heading) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    const engine::LayerMask obstacles =
        engine::Engine::Get().Layers().Mask({BaseBulletScript::kObstacleLayer});
    const engine::Vec3 origin = car.Owner().Position() + engine::Vec3{0.0f, kLookHeight, 0.0f};
    const engine::Vec3 forward = Flat(car.Owner().Forward());
    const auto room = [&](float degrees) {
        const engine::Vec3 way = engine::AngleAxis(degrees, engine::axis::Up) * forward;
        const auto hit = physics.Raycast(origin, way, lookAhead, obstacles);
        return hit ? hit->distance : lookAhead;
    };
    const bool wasBlocked = blocked_;
    blocked_ = room(0.0f) < lookAhead;
    // The way on toward the target already turns off it, or there is nothing ahead.
    if (!blocked_ || std::abs(heading) >= kHardTurn) {
        return heading;
    }
    // Round the target the other way, so that the ring leads off the wall too.
    if (!wasBlocked) {
        circling_ = -circling_;
    }
    return room(-lookAside) > room(lookAside) ? -kHardTurn : kHardTurn;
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
