#pragma once
// The game-over screen of a match, the base of the wave-mode and versus ones: it takes the screen
// over from the rest of the interface. The interface root hides its canvas when it warms up; the
// modes' screens show it with their tally.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

class InGameGameOverUIScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<InGameGameOverUIScript>& type);

    engine::Ref<engine::RectTransform> gameOverCanvas;

    // The screen is modal from here on: no pause, no other screen, until the scene goes.
    virtual void ShowGameOver(bool winOrLose);
};
