#pragma once
// One round's bar of the wave HUD: its fill is the round's progress, its dividers split it into the
// round's waves.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

class WaveBarScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<WaveBarScript>& type);

    engine::Ref<engine::SceneObject> DividerHolder;
    engine::Ref<engine::Image> FillImage;
    engine::Ref<engine::Image> ShadowImage;
    engine::Ref<engine::SceneObject> GlintHolder;
};
