#include "combat/scene/RuntimeStaticBatcher.h"

#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/core/SceneObject.h"

RuntimeStaticBatcher::RuntimeStaticBatcher() {
    DefineOperation("Batch", [this] { Batch(); });
}

void RuntimeStaticBatcher::Batch() {
    std::vector<engine::SceneObject*> marked;
    for (const StaticBatched* marker : Owner().GetComponentsInChildren<StaticBatched>()) {
        marked.push_back(&marker->Owner());
    }
    engine::CombineStatic(marked, Owner());
}
