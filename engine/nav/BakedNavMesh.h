#pragma once
// The Detour side of a navigation surface. Only the navigation library includes this header.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/math/Math.h"

namespace engine {

class NavMeshSettings;

namespace detail {

// Triangles to bake, three corners each, in world space, with whether an agent may walk on each.
struct BakeInput {
    std::vector<Vec3> corners;
    std::vector<bool> walkable;  // one a triangle

    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walk) {
        corners.insert(corners.end(), {a, b, c});
        walkable.push_back(walk);
    }
};

struct BakedNavMesh {
    // Searches for the mesh point nearest a position reach this far around it.
    static constexpr float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};
    static constexpr int kMaxPathPolygons = 256;

    // The mesh of the triangles; null with the reason in `problem` when nothing walkable came out.
    static std::unique_ptr<BakedNavMesh> Build(const BakeInput& input, const NavMeshSettings& settings,
                                               std::string& problem);

    BakedNavMesh() = default;
    BakedNavMesh(const BakedNavMesh&) = delete;
    BakedNavMesh& operator=(const BakedNavMesh&) = delete;
    ~BakedNavMesh();

    struct Nearest {
        dtPolyRef polygon;
        Vec3 point;
    };
    std::optional<Nearest> NearestTo(const Vec3& position) const;

    // A way across the polygons from the mesh point nearest `from` toward the one nearest `to`.
    struct Way {
        Nearest start;
        Vec3 goal{0.0f};  // the point nearest `to`, or the reachable point nearest that
        bool partial = false;
        std::vector<dtPolyRef> polygons;  // from the start's to the goal's
    };
    std::optional<Way> Plan(const Vec3& from, const Vec3& to) const;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
};

}  // namespace detail
}  // namespace engine
