#pragma once
// The stage selection, opened over the home tab by the home screen's stage button and closed by the
// header's back button. Its stage cards come with the stage selection's own work.

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

class UI_MapsScreen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UI_MapsScreen>& type);

    static constexpr float kExitSeconds = 0.4f;

    engine::Ref<engine::Animator> Animator;  // "MapsEntery" and "MapsExit"

    // The screen in place of the home tab, the back button armed to close it.
    void ShowMaps();
    void HideScreen();

private:
    engine::Sequence HideRoutine();
};
