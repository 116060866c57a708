/*
 * Lays out a square grid of randomly picked, randomly turned blocks and rows of wall pieces around
 * it. StartStep derives the block count and wall measures from the public sizes, then runs Build
 * and BuildBounds as the two flags ask. BuildRoutine is the spread-out form, placing one block per
 * frame, and it adds the walls whatever buildBounds says. Each of these reads blockNumber,
 * boundLength or boundCount, so StartStep has to run first.
 */
#include "modes/maps/MapGenerator.h"

#include <cmath>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"

namespace {

constexpr int kQuarterTurns = 4;
constexpr float kWallHeight = 10.0f;
constexpr float kWallThickness = 5.0f;
constexpr float kWallRise = 5.0f;

}  // namespace

void MapGenerator::StartStep() {
    blockNumber = static_cast<int>(areaSize / baseSize);
    boundList.clear();
    buildingList.clear();
    // This is the span of the cell positions plus one baseSize beyond each end. With areaSize 100,
    // baseSize 20 and padding 5, blockNumber is 5 and the length is 100 + 20 + 5 * 4 = 140.
    boundLength = areaSize + baseSize + padding * static_cast<float>(blockNumber - 1);
    // The extra piece closes the far end: a length of 140 with pieces 10 wide gives 14 + 1 = 15,
    // at offsets 0 to 140.
    boundCount = static_cast<int>(std::lround(boundLength / boundsPrefabWidth)) + 1;
    if (build) {
        Build();
    }
    if (buildBounds) {
        BuildBounds();
    }
}

std::vector<engine::Vec3> MapGenerator::Cells() {
    xBound = yBound = areaSize - baseSize / 2.0f;
    // The half block taken off in xBound keeps the limit midway between steps, so rounding in the
    // summed floats neither drops nor adds a row. With sizes 100, 20 and 5 the limit is 90 + 25 =
    // 115 and the step 25, giving 0, 25, 50, 75 and 100.
    const float limit = xBound + padding * static_cast<float>(blockNumber);
    const float step = baseSize + padding;
    std::vector<engine::Vec3> cells;
    for (float z = 0.0f; z <= limit; z += step) {
        for (float x = 0.0f; x <= limit; x += step) {
            cells.push_back({x, 0.0f, z});
        }
    }
    return cells;
}

void MapGenerator::PlaceBlock(const engine::Vec3& cell) {
    if (prefabList.empty()) {
        return;
    }
    const engine::Prefab& block =
        prefabList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(prefabList.size())))];
    const float turn = 90.0f * static_cast<float>(engine::Random::Range(0, kQuarterTurns));
    if (engine::SceneObject* made =
            engine::Instantiate(block, cell, engine::Euler({0.0f, turn, 0.0f}), buildingsHolder.Get())) {
        buildingList.emplace_back(made);
    }
}

void MapGenerator::Build() {
    for (const engine::Vec3& cell : Cells()) {
        PlaceBlock(cell);
    }
}

engine::Sequence MapGenerator::BuildRoutine() {
    // The cells are worked out once and kept in the coroutine's frame, so later changes to the
    // sizes don't move blocks still to come.
    for (const engine::Vec3& cell : Cells()) {
        PlaceBlock(cell);
        co_await engine::NextFrame();
    }
    BuildBounds();
}

// Moves each helper to a corner of the walled square and lines up boundCount pieces beneath it.
// The pieces are not entered in boundList.
void MapGenerator::BuildBounds() {
    const float w = boundsPrefabWidth;
    const float b = baseSize;
    const engine::Quat quarter = engine::Euler({0.0f, 90.0f, 0.0f});
    struct Wall {
        engine::SceneObject* helper;
        engine::Vec3 position;
        // Bottom and Top are turned so that their rows run along x; Left and Right run along z.
        bool turned;
        const char* name;
    };
    const Wall walls[] = {{bottomBoundsHelper.Get(), {-b, w / 2.0f, -b}, true, "Bottom"},
                          {topBoundsHelper.Get(), {-b, w / 2.0f, boundLength - b}, true, "Top"},
                          {rightBoundsHelper.Get(), {boundLength - b, w / 2.0f, -b}, false, "Right"},
                          {leftBoundsHelper.Get(), {-b, w / 2.0f, -b}, false, "Left"}};
    for (const Wall& wall : walls) {
        if (wall.helper == nullptr) {
            continue;
        }
        wall.helper->SetPositionAndRotation(wall.position,
                                            wall.turned ? quarter : engine::IdentityRotation());
        for (int i = 0; i < boundCount; ++i) {
            engine::SceneObject* piece = engine::Instantiate(boundsPrefab, wall.helper);
            if (piece != nullptr) {
                // The offset is local to the helper, so one formula serves all four walls: the
                // helper's turn swings the whole row.
                piece->SetLocalPosition(engine::axis::Forward * (static_cast<float>(i) * w));
                piece->SetName(wall.name + std::to_string(i));
            }
        }
    }
}

// Stretches one boundsPrefab per side instead of lining up pieces, parents the four to this object
// and records them in boundList.
void MapGenerator::OldBuildBounds() {
    const float length = areaSize + padding * static_cast<float>(blockNumber + 1);
    const float centre = (areaSize + padding * static_cast<float>(blockNumber - 1)) / 2.0f;
    const float outside = padding;
    struct Piece {
        const char* name;
        engine::Vec3 scale;
        engine::Vec3 position;
    };
    const Piece pieces[] = {
        {"Bottom", {length, kWallHeight, kWallThickness}, {centre, kWallRise, -outside}},
        {"Top", {length, kWallHeight, kWallThickness}, {centre, kWallRise, areaSize + outside}},
        {"Left", {kWallThickness, kWallHeight, length}, {-outside, kWallRise, centre}},
        {"Right", {kWallThickness, kWallHeight, length}, {areaSize + outside, kWallRise, centre}}};
    for (const Piece& piece : pieces) {
        engine::SceneObject* wall = engine::Instantiate(boundsPrefab, &Owner());
        if (wall == nullptr) {
            continue;
        }
        wall->SetName(piece.name);
        wall->SetLocalScale(piece.scale);
        wall->SetLocalPosition(piece.position);
        boundList.emplace_back(wall);
    }
}

// boundsPrefabWidth must be positive because StartStep divides by it.
void MapGenerator::Describe(engine::TypeBuilder<MapGenerator>& type) {
    type.Field("build", &MapGenerator::build)
        .Field("buildBounds", &MapGenerator::buildBounds)
        .Field("baseSize", &MapGenerator::baseSize)
        .Field("areaSize", &MapGenerator::areaSize)
        .Field("padding", &MapGenerator::padding)
        .Field("prefabList", &MapGenerator::prefabList)
        .Field("buildingsHolder", &MapGenerator::buildingsHolder)
        .Field("bottomBoundsHelper", &MapGenerator::bottomBoundsHelper)
        .Field("topBoundsHelper", &MapGenerator::topBoundsHelper)
        .Field("leftBoundsHelper", &MapGenerator::leftBoundsHelper)
        .Field("rightBoundsHelper", &MapGenerator::rightBoundsHelper)
        .Field("boundsPrefab", &MapGenerator::boundsPrefab)
        .Field("boundsPrefabWidth", &MapGenerator::boundsPrefabWidth, engine::Positive);
}
