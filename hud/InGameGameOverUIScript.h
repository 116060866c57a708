#pragma once
// The game-over screen of a match, the base of the wave-mode and versus ones: it takes the screen
// over from the rest of the interface, and its return button leads back to the menu once the tally
// lets it (the button starts locked and faded, as the scene has it). The interface root hides its
// canvas when it warms up; the modes' screens show it with their tally.

#include <functional>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/ButtonHelper.h"

class InGameGameOverUIScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<InGameGameOverUIScript>& type);

    engine::Ref<engine::RectTransform> gameOverCanvas;
    engine::Ref<ButtonHelper> gameOverReturnButton;
    engine::Ref<engine::Text> gameOverReturnButtonText;
    engine::Ref<ButtonHelper> skipGameOverScreenButton;

    // The screen is modal from here on: no pause, no other screen, until the scene goes.
    virtual void ShowGameOver(bool winOrLose);
    // Binds the return button to the match's way back and the skip button to the skip.
    virtual void InitializeGameOverScreen(bool winOrLose);
    // The finished look at once: the return button white and usable, the skip button gone.
    virtual void SkipGameOverScreen();

protected:
    // The two buttons' handlers, replacing any bound before.
    void BindButtons(std::function<void()> onReturn);
    // The return button turns white over `seconds` of game time (at once for 0) and takes taps; the
    // skip button goes.
    void ReleaseReturnButton(float seconds);
};
