#pragma once
// What the tutorial match (modes/tutorial/) reaches of the tutorial's interface (hud/): the tip
// overlay, the interface root's highlights, and the two moments of the power-up choice that a tip
// waits on; and what the tips reach of the tutorial's rules. The tutorial interface root derives from
// the wave interface's root and from ITutorialUIManager, the tutorial rules from the wave rules and
// ITutorialRules; each is found by that type on the match manager's interface root or game mode.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

// The tip overlay: each show operation binds the tip's end to the control it teaches.
class IInGameTutorial : public engine::Component {
public:
    ~IInGameTutorial() override = 0;

    // The first tip; dismissing it starts the game mode.
    virtual void InitializeTutorialIntro() = 0;
    // Dismissing it frees the input and lets the user's car shoot.
    virtual void AutomaticShootingTutorial() = 0;
    virtual void DrivingTutorial() = 0;
    // Waits for the power-up choice's slots to fill.
    virtual void PowerupTutorialNoPause() = 0;
    // Dismissing it opens the store and goes on to the next round.
    virtual void GarageStoreTutorial() = 0;
    // Dismissing it finishes the boss's introduction.
    virtual void BossTutorialNoPause() = 0;
    virtual void ShowDeathTutorial(const std::string& engText, const std::string& arText) = 0;
};

inline IInGameTutorial::~IInGameTutorial() = default;

// The power-up choice screen's moments: its slots filled, and a power-up chosen.
class IPowerupChoiceScreen : public engine::Component {
public:
    ~IPowerupChoiceScreen() override = 0;

    engine::Event<> OnFinishedPopulatingPowerups;
    engine::Event<> OnFinishedChoosingPowerup;
};

inline IPowerupChoiceScreen::~IPowerupChoiceScreen() = default;

// The tutorial's rules beside their wave-rules base: what the tips' ends go on with.
class ITutorialRules {
public:
    virtual ~ITutorialRules() = default;

    // The store, then the next round.
    virtual void CompleteEndRoundFunction() = 0;
    // The rest of the boss's introduction.
    virtual void ContinueBossWaveStart() = 0;
};

// The tutorial's interface root, beside its wave-interface base.
class ITutorialUIManager {
public:
    virtual ~ITutorialUIManager() = default;

    engine::Ref<engine::CanvasGroup> SpecialAttackButtonCanvasGroup;  // faded in by the first wave
    engine::Ref<engine::SceneObject> TutorialStageAnimation;  // the run's opening, in place of the count-down

    // The tip overlay; null when the interface has none.
    virtual IInGameTutorial* Tutorial() const = 0;
    // The power-up choice screen; null when the interface has none.
    virtual IPowerupChoiceScreen* PowerupChoice() const = 0;
    // The controls' special button takes presses again.
    virtual void MakeSpecialAttackButtonInteractable() = 0;
    // One-shot hooks: each takes itself off the event it was raised by.
    virtual void ShowSpecialAttackTutorialNoPause() = 0;
    virtual void ShowMarkerTutorial() = 0;
};
