#pragma once
// Combines the marked scenery below an object into static geometry when asked (an animation event or
// the scene's set-up calls Batch).

#include "engine/content/Describe.h"
#include "engine/core/Component.h"

// Marks an object whose meshes the batcher above it combines.
class StaticBatched : public engine::Component {};

class RuntimeStaticBatcher : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RuntimeStaticBatcher>& type);

    // Combines the objects of every active StaticBatched in this object's hierarchy, this object
    // included, with this object as the batch's root.
    void Batch();
};
