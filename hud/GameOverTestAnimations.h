#pragma once
// The receiver of the wave-mode game over's animation events, on the animator's object below the
// screen: the opening starts the reveal, the level-up's two events let the level tally go on, the
// new-record banner ends itself, and the sounds.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"

class PVEGameOverScript;

class GameOverTestAnimations : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GameOverTestAnimations>& type);

    void ShowResources();
    void FirstLevelingCheck();
    // Also ends the level-up animation.
    void SecondLevelingCheck();
    void StopShowingNewRecord();
    void PlayShineSound();
    void PlayNewRecordSound();

private:
    PVEGameOverScript* Screen() const;
};
