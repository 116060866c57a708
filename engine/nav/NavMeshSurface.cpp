/*
 * Gathers the static colliders below a surface's object as triangles, has them baked into a mesh
 * and answers point and path queries from it. Bake runs on waking and may be called again; each
 * run replaces the mesh and raises a count by which agents notice that their way is outdated.
 * Boxes, spheres and capsules are all baked as boxes, mesh colliders triangle by triangle.
 * Enabling a surface makes it the current one, which is where agents look for their mesh.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/BakedNavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// The six faces of a box around `middle`, turned by `rotation`, each as two triangles wound so that
// their normal faces out.
void AddBox(detail::BakeInput& input, const Vec3& middle, const Quat& rotation, const Vec3& halfSize,
            bool walkable) {
    // In this cyclic order each axis is the cross product of the next two: up cross forward is
    // right.
    const Vec3 axes[3] = {axis::Right, axis::Up, axis::Forward};
    for (int a = 0; a < 3; ++a) {
        for (const float side : {1.0f, -1.0f}) {
            // Two axes across the face whose cross product is its outward normal.
            const Vec3 first = axes[(a + 1) % 3] * halfSize[(a + 1) % 3];
            const Vec3 second = axes[(a + 2) % 3] * halfSize[(a + 2) % 3];
            // Swapping the two reverses the cross product, which turns the normal outward on the
            // negative side too. The bake needs this, since it takes a face as ground only when
            // its normal points up.
            const Vec3 across = side > 0.0f ? first : second;
            const Vec3 up = side > 0.0f ? second : first;
            const Vec3 out = axes[a] * halfSize[a] * side;
            const auto corner = [&](float u, float v) {
                return middle + rotation * (out + across * u + up * v);
            };
            input.AddTriangle(corner(-1, -1), corner(1, -1), corner(1, 1), walkable);
            input.AddTriangle(corner(-1, -1), corner(1, 1), corner(-1, 1), walkable);
        }
    }
}

// Applies scale, then rotation, then position, to the collider's centre and to mesh vertices
// alike.
void AddCollider(detail::BakeInput& input, const Collider& collider, bool walkable) {
    const SceneObject& object = collider.Owner();
    const Vec3 scale = object.LossyScale();
    const Quat rotation = object.Rotation();
    const Vec3 middle = object.Position() + rotation * (collider.Center() * scale);
    const detail::ShapeSpec shape = collider.Shape();
    const detail::ScaledShape scaled = detail::ScaleShape(shape, scale);
    switch (shape.kind) {
        case detail::ShapeSpec::Kind::Box:
            AddBox(input, middle, rotation, scaled.halfSize, walkable);
            return;
        case detail::ShapeSpec::Kind::Sphere:
            // The cube around the sphere stands in for it, so its flat top can count as ground.
            AddBox(input, middle, rotation, Vec3{scaled.radius}, walkable);
            return;
        case detail::ShapeSpec::Kind::Capsule: {
            Vec3 halfSize{scaled.radius};
            // A radius of 0.5 with a halfBetween of 0.5 along direction 1 gives half sizes of 0.5,
            // 1 and 0.5. The clamp keeps the direction a valid index.
            halfSize[std::clamp(shape.direction, 0, 2)] += scaled.halfBetween;
            AddBox(input, middle, rotation, halfSize, walkable);
            return;
        }
        case detail::ShapeSpec::Kind::Mesh:
            break;
    }
    if (shape.mesh == nullptr) {
        return;
    }
    const std::vector<Vec3>& vertices = shape.mesh->vertices;
    const std::vector<std::uint32_t>& indices = shape.mesh->indices;
    const auto world = [&](std::uint32_t index) { return middle + rotation * (vertices[index] * scale); };
    // Leftover indices that make no full triangle are ignored, so 8 indices give two triangles,
    // and a triangle with an index out of range is skipped.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() &&
            indices[i + 2] < vertices.size()) {
            input.AddTriangle(world(indices[i]), world(indices[i + 1]), world(indices[i + 2]), walkable);
        }
    }
}

// Layer 3 tests the bit of value 8.
bool OnMask(LayerMask mask, int layer) {
    return (mask & (LayerMask{1} << layer)) != 0;
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

NavMeshSurface* NavMeshSurface::Current() {
    return current_.Get();
}

const NavMeshSettings& NavMeshSurface::Settings() const {
    // One default set is shared by surfaces without settings, and being static it outlives the
    // reference returned.
    static const NavMeshSettings unedited;
    return settings ? *settings : unedited;
}

bool NavMeshSurface::Bake() {
    detail::BakeInput input;
    for (const Collider* collider : Owner().GetComponentsInChildren<Collider>()) {
        const int layer = collider->Owner().Layer();
        // A layer on both masks counts as walkable.
        const bool walkable = OnMask(walkableMask, layer);
        // Only what never moves is baked: a collider with a body above it is a car or a crate.
        if (collider->IsTrigger() || (!walkable && !OnMask(blockingMask, layer)) ||
            collider->GetComponentInParent<RigidBody>() != nullptr) {
            continue;
        }
        AddCollider(input, *collider, walkable);
    }
    std::string problem;
    // Counted even when the build fails, because the old mesh goes either way. An agent's way
    // holds polygon references into that mesh, and the changed count stops it from using them on
    // the new one.
    ++bakes_;
    baked_ = detail::BakedNavMesh::Build(input, Settings(), problem);
    if (baked_ == nullptr) {
        Log::Error("The navigation surface of " + Owner().Name() + " could not be baked: " + problem, this);
    }
    return baked_ != nullptr;
}

std::optional<Vec3> NavMeshSurface::NearestPoint(const Vec3& point) const {
    if (baked_ == nullptr) {
        return std::nullopt;
    }
    const std::optional<detail::BakedNavMesh::Nearest> nearest = baked_->NearestTo(point);
    return nearest ? std::optional<Vec3>(nearest->point) : std::nullopt;
}

// The path stays empty when there is no mesh, when either end is too far from it or when a search
// fails.
NavPath NavMeshSurface::FindPath(const Vec3& from, const Vec3& to) const {
    NavPath path;
    const std::optional<detail::BakedNavMesh::Way> way = baked_ ? baked_->Plan(from, to) : std::nullopt;
    if (!way) {
        return path;
    }
    float corners[3 * detail::BakedNavMesh::kMaxPathPolygons];
    int cornerCount = 0;
    // Pulls the polygon way tight into corner points, start and goal included. The buffer holds
    // 256 corners, and a longer path is cut there.
    if (dtStatusFailed(baked_->query->findStraightPath(
            &way->start.point.x, &way->goal.x, way->polygons.data(), static_cast<int>(way->polygons.size()),
            corners, nullptr, nullptr, &cornerCount, detail::BakedNavMesh::kMaxPathPolygons))) {
        return path;
    }
    path.partial = way->partial;
    for (int i = 0; i < cornerCount; ++i) {
        path.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    }
    return path;
}

void NavMeshSurface::WakeStep() {
    // The result can be dropped, since Bake logs its own failure.
    Bake();
}

void NavMeshSurface::EnableStep() {
    // The surface enabled last wins.
    current_ = this;
}

void NavMeshSurface::DisableStep() {
    // Another surface may have taken over since: if A and then B are enabled, disabling A leaves B
    // current. Disabling B leaves none, even if A is still enabled.
    if (current_ == this) {
        current_.Reset();
    }
}

void NavMeshSettings::Describe(TypeBuilder<NavMeshSettings>& type) {
    // Positive marks the two values that Build refuses at 0 or below.
    type.Field("cellSize", &NavMeshSettings::cellSize, Positive)
        .Field("agentRadius", &NavMeshSettings::agentRadius)
        .Field("agentHeight", &NavMeshSettings::agentHeight, Positive)
        .Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope);
}

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& type) {
    type.Field("settings", &NavMeshSurface::settings, Required)
        .Field("walkableMask", &NavMeshSurface::walkableMask)
        .Field("blockingMask", &NavMeshSurface::blockingMask);
}

}  // namespace engine
