#pragma once
// What lower code reaches of a map (modes/MapScript.h): its anchors, where the user's car starts and
// enemies appear, the paths that path-following enemies are set on, and its navigation surface. The
// match manager holds its maps in mapList.

#include <vector>

#include "engine/ai/BezierPath.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshSurface.h"

class IMapScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IMapScript>& type);

    // Pure, so that content can name the type but not make one.
    ~IMapScript() override = 0;

    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;  // where enemies may appear
    std::vector<engine::Ref<engine::BezierPath>> MapPaths;
    engine::Ref<engine::SceneObject> playerSpawnPoint;  // where the user's car starts on this map
    engine::Ref<engine::NavMeshSurface> NavMesh;

protected:
    IMapScript() = default;
};

inline IMapScript::~IMapScript() = default;
