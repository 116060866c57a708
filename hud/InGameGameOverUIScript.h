#pragma once
// The game-over screen of a match, the base of the wave-mode and versus ones. For now it holds the
// screen's canvas, which the interface root hides when it warms up.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

class InGameGameOverUIScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<InGameGameOverUIScript>& type);

    engine::Ref<engine::RectTransform> gameOverCanvas;
};
