#pragma once
// The tutorial's revive screen: every death without an extra life comes here, the revive is free and
// waits for the player with no countdown, and a death tip explains what went wrong, one text per
// death in order, the last repeating once they run out. Only the free revive is offered.

#include <string>
#include <vector>

#include "engine/content/Describe.h"
#include "hud/InGameReviveMenuUIScript.h"

class TutorialReviveMenuUIScript : public InGameReviveMenuUIScript {
public:
    static void Describe(engine::TypeBuilder<TutorialReviveMenuUIScript>& type);

    std::vector<std::string> DeathTextEng;  // one per death in order; at least one
    std::vector<std::string> DeathTextAr;
    int deathCount = 0;  // deaths so far in the run

    void ShowReviveMenu() override;
    // The opening without the countdown.
    void ReviveBounceAnimation() override;
    // The free price and its handler.
    void InitializeReviveMenu() override;

private:
    // The text for this death: the list's entry at deathCount, or its last.
    const std::string& DeathText(const std::vector<std::string>& texts) const;
};
