#pragma once
// The tutorial scene's in-run interface root: the wave interface with the tip overlay and the
// controls the tips highlight. A highlighted control's canvas is raised to sorting order 5, above the
// shade, and goes back to its own order when its tip ends.

#include <map>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchControls.h"
#include "hud/PVEUIManager.h"
#include "hud/tutorial/InGameTutorial.h"
#include "interfaces/hud/ITutorialInterface.h"

class PVEUITutorialManager : public PVEUIManager, public ITutorialUIManager {
public:
    static void Describe(engine::TypeBuilder<PVEUITutorialManager>& type);

    // The sorting order that puts a highlighted control above the shade.
    static constexpr int kHighlightOrder = 5;

    engine::Ref<InGameTutorial> tutorial;
    engine::Ref<engine::Canvas> ShootingAnalogCanvas;
    engine::Ref<engine::Canvas> SpecialAttackButtonCanvas;
    engine::Ref<engine::RectTransform> ShootingAnalogThumb;
    engine::Ref<engine::VirtualJoystick> ShootingAnalogScript;

    // Also hides the tip overlay until the first tip.
    void InitializeUIManager() override;

    IInGameTutorial* Tutorial() const override { return tutorial.Get(); }
    // The power-up choice screen on the power-up canvas's object.
    IPowerupChoiceScreen* PowerupChoice() const override;
    void MakeSpecialAttackButtonInteractable() override;
    void ShowMarkerTutorial() override;
    // 0.2 s of real time, then the game slows to a standstill over 0.5 s while the marker tip points at
    // the first marker. Without a marker there is nothing to point at: no slow-down and no tip.
    engine::Sequence HighLightMarkers();
    void ShowAnalogTutorial();
    void ShowAnalogTutorialNoPause();
    void ShowSpecialAttackTutorialNoPause() override;

    // Raises the canvas above the shade, and puts it back to the order it had.
    void Highlight(engine::Canvas& canvas);
    void EndHighlight(engine::Canvas& canvas);

private:
    // The rect of the interface's first marker; null when there is none.
    engine::RectTransform* FirstMarker() const;

    std::map<const engine::Canvas*, int> ownOrders_;
};
