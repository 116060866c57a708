/*
 * Turns world-space triangles into a single-tile Detour mesh and answers nearest-point and route
 * queries on it. Build runs Recast's stages in a fixed order, from voxels through regions and
 * contours to polygons, then packs the result into a buffer that the Detour mesh takes over. The
 * agent's height, climb and radius are counted in cells for Recast and given in world units to
 * Detour. A failed step returns null with a reason, so a returned object has its mesh, query and
 * filter ready. Plan places both ends through NearestTo before it searches.
 */
#include "engine/nav/BakedNavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/nav/NavMeshSurface.h"

namespace engine::detail {
namespace {

// Recast's own defaults for what the settings leave out.
constexpr float kMaxEdgeLength = 12.0f;  // world units of a polygon edge along a border
// In cells: how far a simplified border may stray from the raw one.
constexpr float kMaxSimplificationError = 1.3f;
// Areas in cells: an isolated region under 64 is dropped, and one under 400 is merged into a
// neighbour where possible. At a cell size of 0.25 that is 4 and 25 square units.
constexpr int kMinRegionCells = 8 * 8;
constexpr int kMergeRegionCells = 20 * 20;
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailSampleMaxError = 1.0f;
// Bounds the nodes of one search. A search that runs out still gives the best way it found.
constexpr int kMaxQueryNodes = 2048;
constexpr unsigned short kWalkFlag = 1;

// Frees Recast's intermediate results however the build ends.
struct Intermediates {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();

    Intermediates() = default;
    // A copy would free the same pointers twice.
    Intermediates(const Intermediates&) = delete;
    Intermediates& operator=(const Intermediates&) = delete;
    ~Intermediates() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// Rounding goes against the agent: height and radius up, climb down, so the mesh never promises
// room that is not there. With a cell size of 0.25, ch is 0.125: a height of 1.8 is 14.4 cells and
// becomes 15, a climb of 0.4 is 3.2 and becomes 3, a radius of 0.6 is 2.4 and becomes 3.
rcConfig ConfigFor(const NavMeshSettings& settings, const std::vector<float>& vertices) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellSize * 0.5f;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(kMaxEdgeLength / config.cs);
    config.maxSimplificationError = kMaxSimplificationError;
    config.minRegionArea = kMinRegionCells;
    config.mergeRegionArea = kMergeRegionCells;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.detailSampleDist = config.cs * kDetailSampleCells;
    config.detailSampleMaxError = config.ch * kDetailSampleMaxError;
    // The bounds take in blocking triangles as well as walkable ones.
    rcCalcBounds(vertices.data(), static_cast<int>(vertices.size() / 3), config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

}  // namespace

std::unique_ptr<BakedNavMesh> BakedNavMesh::Build(const BakeInput& input, const NavMeshSettings& settings,
                                                  std::string& problem) {
    if (input.walkable.empty() ||
        std::none_of(input.walkable.begin(), input.walkable.end(), [](bool walkable) { return walkable; })) {
        problem = "no collider on a walkable layer lies below it";
        return nullptr;
    }
    // ConfigFor divides by the cell size and by half of it, so zero has to stop here.
    if (settings.cellSize <= 0.0f || settings.agentHeight <= 0.0f) {
        problem = "its cell size and agent height must be above 0";
        return nullptr;
    }
    std::vector<float> vertices;
    vertices.reserve(input.corners.size() * 3);
    for (const Vec3& corner : input.corners) {
        vertices.insert(vertices.end(), {corner.x, corner.y, corner.z});
    }
    const float slopeLimit = std::cos(settings.agentMaxSlope * Deg2Rad);
    std::vector<unsigned char> areas(input.walkable.size(), RC_NULL_AREA);
    // The slope test compares the normal's y with the cosine of the limit. At 45 degrees the limit
    // is about 0.707: a 30 degree ramp has 0.866 and passes, a 60 degree one has 0.5 and fails.
    // The winding decides which way the normal points, so undersides come out negative. Triangles
    // that fail keep RC_NULL_AREA but are still rasterised, which is how walls and blockers take
    // up space.
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Vec3& a = input.corners[3 * i];
        const Vec3 normal = Normalize(glm::cross(input.corners[3 * i + 1] - a, input.corners[3 * i + 2] - a));
        if (input.walkable[i] && normal.y >= slopeLimit) {
            areas[i] = RC_WALKABLE_AREA;
        }
    }

    const rcConfig config = ConfigFor(settings, vertices);
    // Recast's logging and timers are off; failures are read from the return values.
    rcContext context(false);
    Intermediates built;
    const int triangles = static_cast<int>(areas.size());
    if (!rcCreateHeightfield(&context, *built.solid, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch) ||
        !rcRasterizeTriangles(&context, vertices.data(), areas.data(), triangles, *built.solid,
                              config.walkableClimb)) {
        problem = "its colliders could not be rasterised";
        return nullptr;
    }
    // These work on the solid spans, so they come before the compact field. The first lets agents
    // step over low obstacles such as kerbs, the second removes spans beside too deep a drop, the
    // third those with too little headroom.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *built.solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *built.solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *built.solid);
    // Each stage reads what an earlier one wrote, and || stops at the first failure. Erosion keeps
    // the agent's centre a radius away from walls and has to precede the regions, which also need
    // the distance field. The 0 is the border size, as there are no neighbouring tiles.
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *built.solid,
                                   *built.compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *built.compact) ||
        !rcBuildDistanceField(&context, *built.compact) ||
        !rcBuildRegions(&context, *built.compact, 0, config.minRegionArea, config.mergeRegionArea) ||
        !rcBuildContours(&context, *built.compact, config.maxSimplificationError, config.maxEdgeLen,
                         *built.contours) ||
        !rcBuildPolyMesh(&context, *built.contours, config.maxVertsPerPoly, *built.polygons) ||
        !rcBuildPolyMeshDetail(&context, *built.polygons, *built.compact, config.detailSampleDist,
                               config.detailSampleMaxError, *built.detail)) {
        problem = "Recast could not build its polygons";
        return nullptr;
    }
    rcPolyMesh& polygons = *built.polygons;
    // Recast leaves the flags at 0, and the query filter accepts only polygons that carry
    // kWalkFlag, so without this loop no search would find anything.
    for (int i = 0; i < polygons.npolys; ++i) {
        polygons.flags[i] = polygons.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    // The params only point into the intermediates. dtCreateNavMeshData copies what it needs into
    // its own buffer, so they can be freed when Build returns.
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = built.detail->meshes;
    params.detailVerts = built.detail->verts;
    params.detailVertsCount = built.detail->nverts;
    params.detailTris = built.detail->tris;
    params.detailTriCount = built.detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (polygons.npolys == 0 || !dtCreateNavMeshData(&params, &data, &size)) {
        problem = "no walkable polygon came out of its colliders";
        return nullptr;
    }

    auto baked = std::make_unique<BakedNavMesh>();
    baked->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the buffer to the mesh once init succeeds; until then it is still
    // ours to free.
    if (baked->mesh == nullptr || dtStatusFailed(baked->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        problem = "Detour could not load its polygons";
        return nullptr;
    }
    baked->query = dtAllocNavMeshQuery();
    if (baked->query == nullptr || dtStatusFailed(baked->query->init(baked->mesh, kMaxQueryNodes))) {
        problem = "Detour could not search its polygons";
        return nullptr;
    }
    baked->filter.setIncludeFlags(kWalkFlag);
    baked->filter.setExcludeFlags(0);
    return baked;
}

BakedNavMesh::~BakedNavMesh() {
    // The query holds a pointer to the mesh, so it goes first.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

std::optional<BakedNavMesh::Nearest> BakedNavMesh::NearestTo(const Vec3& position) const {
    const float center[3] = {position.x, position.y, position.z};
    dtPolyRef polygon = 0;
    float point[3] = {0.0f, 0.0f, 0.0f};
    // Detour reports success with polygon 0 when nothing lies within reach, so both have to be
    // checked.
    if (dtStatusFailed(query->findNearestPoly(center, kSearchExtents, &filter, &polygon, point)) ||
        polygon == 0) {
        return std::nullopt;
    }
    return Nearest{polygon, {point[0], point[1], point[2]}};
}

std::optional<BakedNavMesh::Way> BakedNavMesh::Plan(const Vec3& from, const Vec3& to) const {
    const std::optional<Nearest> start = NearestTo(from);
    const std::optional<Nearest> end = NearestTo(to);
    if (!start || !end) {
        return std::nullopt;
    }
    // The list starts at full capacity because findPath writes straight into it; it is cut to the
    // real count below.
    Way way{*start, end->point, false, std::vector<dtPolyRef>(kMaxPathPolygons)};
    int count = 0;
    if (dtStatusFailed(query->findPath(start->polygon, end->polygon, &start->point.x, &end->point.x, &filter,
                                       way.polygons.data(), &count, kMaxPathPolygons)) ||
        count == 0) {
        return std::nullopt;
    }
    way.polygons.resize(static_cast<std::size_t>(count));
    // The way falls short when the end is cut off, and also when the route needs more than
    // kMaxPathPolygons: of 300 polygons the first 256 are kept. The goal then moves to the point
    // of the last polygon nearest the wanted end, so that it lies on the way.
    way.partial = way.polygons.back() != end->polygon;
    if (way.partial) {
        query->closestPointOnPoly(way.polygons.back(), &end->point.x, &way.goal.x, nullptr);
    }
    return way;
}

}  // namespace engine::detail
