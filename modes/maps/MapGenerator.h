#pragma once
// A layout tool: when its flags ask for it as it starts, it fills a square area with a grid of random
// blocks, each turned by a quarter turn at random, and walls the area in.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

class MapGenerator : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MapGenerator>& type);

    bool build = false;
    bool buildBounds = false;
    float baseSize = 1.0f;  // a block's side
    float areaSize = 0.0f;  // the area's side
    float padding = 0.0f;   // the gap between blocks
    std::vector<engine::Prefab> prefabList;
    engine::Ref<engine::SceneObject> buildingsHolder;
    engine::Ref<engine::SceneObject> bottomBoundsHelper;
    engine::Ref<engine::SceneObject> topBoundsHelper;
    engine::Ref<engine::SceneObject> leftBoundsHelper;
    engine::Ref<engine::SceneObject> rightBoundsHelper;
    engine::Prefab boundsPrefab;
    float boundsPrefabWidth = 1.0f;
    // Worked out as it starts.
    int blockNumber = 0;
    std::vector<engine::Ref<engine::SceneObject>> buildingList;
    std::vector<engine::Ref<engine::SceneObject>> boundList;
    float xBound = 0.0f;
    float yBound = 0.0f;
    float boundLength = 0.0f;
    int boundCount = 0;

    void StartStep() override;
    void Build();
    void BuildBounds();
    // The grid a block a frame, then the walls.
    engine::Sequence BuildRoutine();
    // Four scaled wall pieces around the grid.
    void OldBuildBounds();

private:
    // The grid's cells, row by row.
    std::vector<engine::Vec3> Cells();
    void PlaceBlock(const engine::Vec3& cell);
};
