/*
 * Counts particles without moving them: each is kept only as the clock time of its death. Play and
 * Stop pass through Family to Begin and Halt, which only set flags; Advance then drops the dead,
 * emits new ones and, once emission is over and none are left, runs the stop action. The enable
 * and disable steps join and leave the animation system's live set. Separately, PhysicsStep
 * reports the objects inside the spray cone to the owner's components while the system emits.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The systems of the object and below it, depth first, as GetComponentsInChildren orders them.
template <class List>
void GatherActive(const SceneObject& object, List& family) {
    // An inactive object cuts off its whole branch, so with children included, a call on an
    // inactive owner reaches no system, not even this one.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (auto* system = dynamic_cast<ParticleSystem*>(&component);
            system != nullptr && !component.IsDestroyed()) {
            family.push_back(system);
        }
    }
    for (const SceneObject* child : object.Children()) {
        GatherActive(*child, family);
    }
}

}  // namespace

ParticleSystem::FamilyList ParticleSystem::Family(bool withChildren) {
    FamilyList family;
    if (!withChildren) {
        family.push_back(this);
        return family;
    }
    // Gathered before any is played or stopped: their stop actions may change the hierarchy.
    GatherActive(Owner(), family);
    return family;
}

void ParticleSystem::Play(bool withChildren) {
    FamilyList family = Family(withChildren);
    for (ParticleSystem* system : family.Items()) {
        system->Begin();
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    FamilyList family = Family(withChildren);
    for (ParticleSystem* system : family.Items()) {
        system->Halt(behavior);
    }
}

// Turning emissionEnabled off mutes the births but not the cycle, whose time runs on to its end.
bool ParticleSystem::IsEmitting() const {
    return emitting_ && emissionEnabled;
}

void ParticleSystem::Begin() {
    // A system that is switched off cannot play; one that plays goes on as it was.
    if (!IsActiveAndEnabled() || playing_) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    // Begin takes on one stop action, which Advance pays after the last particle dies, whether the
    // cycle ended or Halt cut it short.
    owesStopAction_ = true;
    time_ = 0.0;
    emitCarry_ = 0.0;
}

void ParticleSystem::Halt(ParticleStopBehavior behavior) {
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        deaths_.clear();
    }
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Advance(float deltaSeconds) {
    const double delta = std::max(0.0f, deltaSeconds);
    clock_ += delta;
    // The dead go before Emit runs, so their places under maxParticles are free in the same frame.
    std::erase_if(deaths_, [this](double death) { return death <= clock_ + kTimeTolerance; });
    if (emitting_) {
        // A cycle that does not loop emits only up to its end.
        Emit(looping ? delta : std::clamp(duration - time_, 0.0, delta));
        if (!looping && time_ + delta >= duration - kTimeTolerance) {
            emitting_ = false;
        }
    }
    if (playing_) {
        time_ += delta;
    }
    if (!emitting_ && deaths_.empty()) {
        playing_ = false;
        if (owesStopAction_) {
            // Cleared before the action, so an idle system runs it once per Begin and not every
            // frame.
            owesStopAction_ = false;
            RunStopAction();
        }
    }
}

void ParticleSystem::Emit(double seconds) {
    if (!emissionEnabled) {
        return;
    }
    // The fraction of a particle carries over: at 10 a second, a frame of 0.25 gives 2.5, so 2 are
    // born and 0.5 stays; the next gives 3.
    emitCarry_ += std::max(0.0f, rateOverTime) * seconds;
    const double whole = std::floor(emitCarry_ + kTimeTolerance);
    emitCarry_ = std::max(0.0, emitCarry_ - whole);
    // Births above the cap are lost, not postponed, as the carry has already given them up.
    for (double born = 0.0; born < whole && ParticleCount() < maxParticles; ++born) {
        deaths_.push_back(clock_ + startLifetime);
    }
}

void ParticleSystem::RunStopAction() {
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            Owner().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Destroy(Owner());
            break;
    }
}

void ParticleSystem::EnableStep() {
    AnimationSystem::Get().ParticleSystems().Join(*this);
    // Since DisableStep clears playing_, this starts a fresh cycle on every enable, not just the
    // first.
    if (playOnAwake) {
        Begin();
    }
}

void ParticleSystem::DisableStep() {
    AnimationSystem::Get().ParticleSystems().Leave(*this);
    playing_ = false;
    emitting_ = false;
    // Switching off drops the owed action, so it does not run when the system comes back on.
    owesStopAction_ = false;
    deaths_.clear();
}

void ParticleSystem::PhysicsStep() {
    if (!collision || !IsEmitting() || rateOverTime <= 0.0f) {
        return;
    }
    for (SceneObject* hit : ObjectsInCone()) {
        for (std::size_t i = 0; i < Owner().ComponentCount(); ++i) {
            Component& component = Owner().ComponentAt(i);
            if (component.IsActiveAndEnabled()) {
                component.ParticleCollisionStep(*hit);
            }
        }
    }
}

std::vector<SceneObject*> ParticleSystem::ObjectsInCone() const {
    // The farthest a particle flies: speed 10 for 0.5 seconds reaches 5.
    const float reach = startSpeed * startLifetime;
    const Vec3 origin = Owner().Position();
    const Vec3 axis = Owner().Forward();
    std::vector<SceneObject*> inside;
    for (Collider* collider :
         PhysicsWorld::Get().OverlapSphere(origin, reach, collidesWith, TriggerQuery::Ignore)) {
        SceneObject& object = collider->Owner();
        // An object with several colliders is listed once, but each is tried until one lies in the
        // cone.
        if (&object == &Owner() || std::find(inside.begin(), inside.end(), &object) != inside.end()) {
            continue;
        }
        // The collider's point nearest the spray's axis, at its own distance along it.
        const Vec3 centre = collider->WorldBounds().center;
        // For a box centred 3 along the axis and 1 aside, with half size 0.5, the axis point is at
        // 3 and the nearest box point 0.5 off it, about 9.5 degrees from the axis.
        const Vec3 onAxis = origin + axis * Clamp(glm::dot(centre - origin, axis), 0.0f, reach);
        const Vec3 nearest = collider->ClosestPointOnBounds(onAxis) - origin;
        // The angle is taken from the axis to one side, so the cone opens twice shapeAngle across.
        if (SqrMagnitude(nearest) <= reach * reach && Angle(axis, nearest) <= shapeAngle) {
            inside.push_back(&object);
        }
    }
    return inside;
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shapeScale", &ParticleSystem::shapeScale)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("collision", &ParticleSystem::collision)
        .Field("collidesWith", &ParticleSystem::collidesWith)
        .Field("stopAction", &ParticleSystem::stopAction);
}

}  // namespace engine
