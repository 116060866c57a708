#pragma once
// An agent on the scene's navigation surface (NavMeshSurface::Current): given a destination, it
// keeps a way there and tells the velocity that would take its object along it. It follows its
// object and never moves it; whoever drives the object decides what to make of the velocity. It
// plans anew only when the destination or the object leaves the way it keeps. There is no avoidance
// of other agents.

#include <memory>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class NavMeshSurface;

class NavMeshAgent : public Component {
public:
    static void Describe(TypeBuilder<NavMeshAgent>& type);

    float speed = 3.5f;             // units per second of the desired velocity
    float radius = 0.5f;            // the agent's size; nothing here avoids by it
    float stoppingDistance = 0.0f;  // this near the destination the agent wants to stand still

    NavMeshAgent();
    ~NavMeshAgent() override;

    // Plans a way to the mesh point nearest `target`; false, keeping the way it had, when the agent
    // is switched off, there is no surface, or `target` is off the mesh.
    bool SetDestination(const Vec3& target);
    bool HasPath() const { return hasPath_; }
    // Along the way from the object to its end; 0 without a way.
    float RemainingDistance();
    // Toward the next corner of the way at `speed`; zero without a way or within the stopping
    // distance of its end.
    Vec3 DesiredVelocity();
    void ResetPath();

    void DisableStep() override;

private:
    struct Corridor;
    struct Corners;

    // The surface the way was planned on, when it is still the scene's.
    NavMeshSurface* LiveSurface() const;
    // Brings the start of the way to where the object stands; plans again when it has left the way.
    void Follow(NavMeshSurface& surface);
    void Plan(NavMeshSurface& surface);
    Corners NextCorners(NavMeshSurface& surface);

    std::unique_ptr<Corridor> corridor_;
    Ref<NavMeshSurface> surface_;  // where the way was planned
    int plannedOnBake_ = 0;        // which of its bakes
    Vec3 destination_{0.0f};       // the mesh point asked for last
    Vec3 followed_{0.0f};          // where the object stood when the way last followed it
    bool hasPath_ = false;
    bool partial_ = false;  // the destination cannot be reached; the way ends as near as it can
};

}  // namespace engine
