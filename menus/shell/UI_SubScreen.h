#pragma once
// The base of the menu's pop-ups (options, leaderboard): a dimmed backdrop whose tap runs OnHide, and
// a box that grows up from half its width as it opens and shrinks down again as it closes. A closed
// pop-up's root is inactive and its box is back at its own size at (0, 0).

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class UI_SubScreen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_SubScreen>& type);

    static constexpr float kBackdropAlpha = 0.6f;
    static constexpr float kOpenSeconds = 0.15f;
    static constexpr float kCloseSeconds = 0.1f;
    static constexpr float kBackdropFadeOutSeconds = 0.4f;

    engine::Ref<engine::Image> Background;  // carries a ButtonHelper: a tap on it is a click
    engine::Event<> OnShow;                 // nothing raises it yet
    engine::Event<> OnHide;                 // what a tap on the backdrop runs; open pop-ups join it
    engine::Ref<engine::RectTransform> Holder;
    engine::Ref<engine::SceneObject> ThisObject;

    void WakeStep() override;

    virtual void ShowScreen();
    virtual void HideScreen();
};
