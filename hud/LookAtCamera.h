#pragma once
// Keeps an interface object in the world turned toward the main camera, optionally keeping its own
// roll.

#include <optional>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class LookAtCamera : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LookAtCamera>& type);

    engine::Ref<engine::SceneObject> target;  // the main camera in a match
    bool lockZAxis = false;                   // keep the roll it started with
    std::optional<float> originalZ;           // the local roll in degrees at start

    void StartStep() override;
    void FrameStep() override;
};
