#pragma once
// The versus result: every pending respawn ends where the car stands, the title and sound tell the
// user's result, the four cards show the scoreboard ranked by kills with the winner decorated, and the
// return button goes back to the menu, recording the profile's first finished versus match once.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "hud/InGameGameOverUIScript.h"
#include "hud/versus/PvPPlayerCard.h"

class PVPGameOverUIScript : public InGameGameOverUIScript {
public:
    static void Describe(engine::TypeBuilder<PVPGameOverUIScript>& type);

    static constexpr const char* kFinishedFlag = "FinishedPVPMatch";

    std::vector<engine::Ref<PvPPlayerCard>> Players;  // card i shows scoreboard row i
    engine::Ref<engine::Text> Title;
    // The filled cards and their sibling offset, to be ranked.
    engine::Event<const std::vector<engine::Ref<PvPPlayerCard>>&, int> OnShowResult;

    void StartStep() override;
    void ShowGameOver(bool winOrLose) override;
    // The return button's way back to the menu.
    void Finish();
};
