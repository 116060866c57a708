#pragma once
// Keeps its object level and turned the way another object heads, plus an offset.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class RotateScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RotateScript>& type);

    engine::Ref<engine::SceneObject> toFollow;
    float offSet = 0.0f;  // degrees added to the followed heading

    void FrameStep() override;
};
