#pragma once
// The walkable surface of a map: a navigation mesh (Recast/Detour underneath) baked, when the
// surface's object wakes, from the static colliders below it. Colliders on the walkable layers give
// the ground the agents walk on where it is flat enough; colliders on the blocking layers stand in
// the way. Boxes and meshes count by their triangles, spheres and capsules by the boxes around them.
// The surface switched on last is the scene's: agents plan on it.
//
// Queries work on the mesh as it was baked; bake again after the colliders change.

#include <memory>
#include <optional>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

namespace detail {
struct BakedNavMesh;
}

// How finely a surface is baked and what its agents can do.
class NavMeshSettings : public Asset {
public:
    static void Describe(TypeBuilder<NavMeshSettings>& type);

    float cellSize = 0.5f;        // world units a cell of the bake spans across; its height is half that
    float agentRadius = 0.5f;     // the walkable area keeps this far from what blocks it
    float agentHeight = 2.0f;     // the headroom an agent needs
    float agentMaxClimb = 0.4f;   // the highest step an agent walks up
    float agentMaxSlope = 45.0f;  // degrees; steeper ground is not walkable
};

// A way across the surface: its corners from the start to the end.
struct NavPath {
    std::vector<Vec3> corners;  // empty when there is no way at all
    bool partial = false;       // the end is the reachable point nearest the destination
};

class NavMeshSurface : public Component {
public:
    static void Describe(TypeBuilder<NavMeshSurface>& type);

    AssetRef<NavMeshSettings> settings;
    LayerMask walkableMask = 0;  // the ground
    LayerMask blockingMask = 0;  // walls and props

    NavMeshSurface();
    ~NavMeshSurface() override;

    // The surface switched on last that is still on; null when there is none.
    static NavMeshSurface* Current();

    // Bakes the mesh from the colliders below the object as they stand now; false, with an error,
    // when nothing walkable came of them.
    bool Bake();
    bool IsBaked() const { return baked_ != nullptr; }
    // The settings in use: the asset's, or an unedited asset's while none is set.
    const NavMeshSettings& Settings() const;

    // The point of the mesh nearest `point` within a few units of it; none off the mesh.
    std::optional<Vec3> NearestPoint(const Vec3& point) const;
    // The way from the mesh point nearest `from` toward the one nearest `to`.
    NavPath FindPath(const Vec3& from, const Vec3& to) const;

    void WakeStep() override;
    void EnableStep() override;
    void DisableStep() override;

private:
    friend class NavMeshAgent;

    std::unique_ptr<detail::BakedNavMesh> baked_;
    int bakes_ = 0;  // counts the bakes, so that agents can tell a way planned on an older mesh

    static inline Ref<NavMeshSurface> current_;
};

}  // namespace engine
