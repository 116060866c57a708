#pragma once
// Keeps a widget where another one is, at once or closing a share of the gap each frame.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

class FollowUIScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FollowUIScript>& type);

    engine::Ref<engine::RectTransform> myTransform;  // its own rect, taken when it wakes
    engine::Ref<engine::RectTransform> toFollow;
    bool smooth = false;
    float smoothSpeed = 0.0f;  // the share of the gap closed each frame, used clamped to 0..1

    void WakeStep() override;
    void LateFrameStep() override;
};
