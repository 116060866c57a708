/*
 * Collects the marked objects into a list and hands it to the engine's static combine in one go,
 * so scenery marked after a call waits for the next one.
 */
#include "combat/scene/RuntimeStaticBatcher.h"

#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"

void RuntimeStaticBatcher::Batch() {
    std::vector<engine::SceneObject*> marked;
    for (const StaticBatched* marker : Owner().GetComponentsInChildren<StaticBatched>()) {
        marked.push_back(&marker->Owner());
    }
    engine::CombineStatic(marked, Owner());
}

void RuntimeStaticBatcher::Describe(engine::TypeBuilder<RuntimeStaticBatcher>& type) {
    type.Operation("Batch", &RuntimeStaticBatcher::Batch);
}
