#pragma once
// The in-run pause menu, the base of the wave-mode and versus ones. For now it sets itself up at the
// match's start and shows the stored control scheme: the scheme's controls and its switch position,
// and the input's steering rule, which the input follows from its next frame.

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "interfaces/hud/IPauseMenuUIScript.h"

class PauseMenuUIScript : public IPauseMenuUIScript {
public:
    static void Describe(engine::TypeBuilder<PauseMenuUIScript>& type);

    engine::Ref<engine::RectTransform> pauseCanvas;
    engine::Ref<engine::RectTransform> pauseMenuHolder;  // the moving panel
    float knobTransformValue = 25.0f;                    // a switch's knob sits at + or - this on x
    engine::Ref<engine::RectTransform> controlKnobTransform;
    engine::Ref<engine::Button> controlToggleButton;
    engine::Ref<engine::SceneObject> dPadSprite;
    engine::Ref<engine::SceneObject> analogSprite;

    // The match's start, called by the interface root.
    virtual void InitializePauseMenu();
    // Shows the stored scheme: Dpad at +knobTransformValue, any other at -knobTransformValue.
    void InitializePlayerControls();
};
