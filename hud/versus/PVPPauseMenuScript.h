#pragma once
// The versus settings panel: the pause menu's switches on a panel that slides in from the left while
// the match goes on (a versus match never stops time), and whose return button leaves the match early.
//
// The settings and resume buttons swap places: the pressed one locks at once and drops out of sight
// over 0.2 s, and only then does the other appear and take taps, so a quick second press finds the
// pressed button locked.

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "hud/ButtonHelper.h"
#include "hud/PauseMenuUIScript.h"

class PVPPauseMenuScript : public PauseMenuUIScript {
public:
    static void Describe(engine::TypeBuilder<PVPPauseMenuScript>& type);

    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kButtonSeconds = 0.2f;

    engine::Ref<ButtonHelper> SettingsBtn;

    // The panel slides in; the match's time, sounds and state are left as they are.
    void Pause() override;
    void Unpause() override;
    void InitializePauseMenu() override;
    void OnButtonClick(ButtonHelper* clicked, ButtonHelper* revealed);
    // Reports the time played with the user's kills and deaths, and goes back to the menu without a
    // transaction or a reward.
    void EarlyExit();

private:
    // Out of sight to the left of the screen.
    static engine::Vec2 HiddenPosition();
};
