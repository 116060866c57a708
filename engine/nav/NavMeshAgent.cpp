#include "engine/nav/NavMeshAgent.h"

#include <cmath>
#include <optional>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourPathCorridor.h>

#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/BakedNavMesh.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {
namespace {

// A point that lies further than this (across the ground) from where the way can take it has left
// the way.
constexpr float kOffTheWay = 0.5f;
constexpr int kCornersAhead = 8;

float GroundDistance(const Vec3& a, const float* b) {
    const float x = a.x - b[0];
    const float z = a.z - b[2];
    return std::sqrt(x * x + z * z);
}

}  // namespace

struct NavMeshAgent::Corridor {
    dtPathCorridor corridor;

    Corridor() { corridor.init(detail::BakedNavMesh::kMaxPathPolygons); }
};

struct NavMeshAgent::Corners {
    float points[3 * kCornersAhead];
    unsigned char flags[kCornersAhead];
    dtPolyRef polygons[kCornersAhead];
    int count = 0;
    float remaining = 0.0f;   // from the way's start through the corners found
    bool reachesEnd = false;  // the last corner found is the end of the way
};

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<Corridor>()) {}
NavMeshAgent::~NavMeshAgent() = default;

NavMeshSurface* NavMeshAgent::LiveSurface() const {
    NavMeshSurface* current = NavMeshSurface::Current();
    return current != nullptr && current == surface_.Get() && current->IsBaked() &&
                   current->bakes_ == plannedOnBake_
               ? current
               : nullptr;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    NavMeshSurface* surface = NavMeshSurface::Current();
    if (!IsActiveAndEnabled() || surface == nullptr || !surface->IsBaked()) {
        return false;
    }
    detail::BakedNavMesh& baked = *surface->baked_;
    dtPathCorridor& corridor = corridor_->corridor;
    // Most steps a destination has only moved on along the way's end; the mesh is searched for it
    // only when the way cannot follow it there.
    if (hasPath_ && !partial_ && LiveSurface() == surface) {
        Follow(*surface);
        if (hasPath_ && !partial_) {
            corridor.moveTargetPosition(&target.x, baked.query, &baked.filter);
            if (GroundDistance(target, corridor.getTarget()) <= kOffTheWay) {
                const float* end = corridor.getTarget();
                destination_ = {end[0], end[1], end[2]};
                return true;
            }
        }
    }
    const std::optional<detail::BakedNavMesh::Nearest> goal = baked.NearestTo(target);
    if (!goal) {
        return false;
    }
    const bool moved = glm::distance(goal->point, destination_) > kOffTheWay;
    destination_ = goal->point;
    if (!hasPath_ || LiveSurface() != surface) {
        Plan(*surface);
        return true;
    }
    Follow(*surface);
    if (!hasPath_) {
        return true;
    }
    corridor.moveTargetPosition(&destination_.x, baked.query, &baked.filter);
    // An end that cannot be reached is only planned for again once it has moved away.
    const bool leftTheWay =
        partial_ ? moved : GroundDistance(destination_, corridor.getTarget()) > kOffTheWay;
    if (leftTheWay) {
        Plan(*surface);
    }
    return true;
}

void NavMeshAgent::Follow(NavMeshSurface& surface) {
    const Vec3 position = Owner().Position();
    if (position == followed_) {
        return;
    }
    followed_ = position;
    detail::BakedNavMesh& baked = *surface.baked_;
    dtPathCorridor& corridor = corridor_->corridor;
    // Most steps the object has only moved on along the way; the mesh is searched for it only when
    // the way cannot follow it there.
    corridor.movePosition(&position.x, baked.query, &baked.filter);
    if (GroundDistance(position, corridor.getPos()) <= kOffTheWay) {
        return;
    }
    const std::optional<detail::BakedNavMesh::Nearest> standing = baked.NearestTo(position);
    if (!standing) {
        return;  // off the mesh for now: the way waits where it is
    }
    corridor.movePosition(&standing->point.x, baked.query, &baked.filter);
    if (GroundDistance(standing->point, corridor.getPos()) > kOffTheWay) {
        Plan(surface);
    }
}

void NavMeshAgent::Plan(NavMeshSurface& surface) {
    surface_ = surface;
    plannedOnBake_ = surface.bakes_;
    hasPath_ = false;
    followed_ = Owner().Position();
    const std::optional<detail::BakedNavMesh::Way> way = surface.baked_->Plan(followed_, destination_);
    if (!way) {
        return;
    }
    dtPathCorridor& corridor = corridor_->corridor;
    corridor.reset(way->start.polygon, &way->start.point.x);
    corridor.setCorridor(&way->goal.x, way->polygons.data(), static_cast<int>(way->polygons.size()));
    partial_ = way->partial;
    hasPath_ = true;
}

NavMeshAgent::Corners NavMeshAgent::NextCorners(NavMeshSurface& surface) {
    Corners corners;
    Follow(surface);
    if (!hasPath_) {
        return corners;
    }
    detail::BakedNavMesh& baked = *surface.baked_;
    dtPathCorridor& corridor = corridor_->corridor;
    corners.count = corridor.findCorners(corners.points, corners.flags, corners.polygons, kCornersAhead,
                                         baked.query, &baked.filter);
    const float* from = corridor.getPos();
    for (int i = 0; i < corners.count; ++i) {
        const float* corner = &corners.points[3 * i];
        corners.remaining += dtVdist(from, corner);
        from = corner;
    }
    corners.reachesEnd = corners.count == 0 || (corners.flags[corners.count - 1] & DT_STRAIGHTPATH_END) != 0;
    return corners;
}

float NavMeshAgent::RemainingDistance() {
    NavMeshSurface* surface = LiveSurface();
    return surface != nullptr ? NextCorners(*surface).remaining : 0.0f;
}

Vec3 NavMeshAgent::DesiredVelocity() {
    NavMeshSurface* surface = IsActiveAndEnabled() ? LiveSurface() : nullptr;
    if (surface == nullptr) {
        return Vec3{0.0f};
    }
    const Corners corners = NextCorners(*surface);
    if (corners.count == 0 || (corners.reachesEnd && corners.remaining <= stoppingDistance)) {
        return Vec3{0.0f};
    }
    const float* from = corridor_->corridor.getPos();
    const Vec3 toward{corners.points[0] - from[0], corners.points[1] - from[1], corners.points[2] - from[2]};
    return Normalize(toward) * speed;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    partial_ = false;
    surface_.Reset();
}

void NavMeshAgent::DisableStep() {
    ResetPath();
}

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& type) {
    type.Field("speed", &NavMeshAgent::speed)
        .Field("radius", &NavMeshAgent::radius)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
}

}  // namespace engine
