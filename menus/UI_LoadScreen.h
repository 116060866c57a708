#pragma once
// The loading curtain: a full-screen panel that every scene change of the game goes behind. The first
// copy to wake keeps itself across scene loads; later copies remove themselves. It comes down with an
// entry animation and the garage door's sound, runs the caller's scene load, and lifts itself (1.5 s
// of game time, the exit animation, 1 s more) once one of the game's scenes has loaded.
//
// Beside it, a lighter overlay blocks the screen while a purchase, a link or a loot box awaits its
// answer. Requests are not counted: each HideOverlay runs its own timing, and the first to end
// removes the overlay. Every wait follows game time.

#include <functional>
#include <string>

#include "common/Singleton.h"
#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Graphic.h"
#include "interfaces/menus/IUI_LoadScreen.h"

class UI_LoadScreen : public Brackwyn::Common::InstancerPersistant<UI_LoadScreen, IUI_LoadScreen> {
public:
    static void Describe(engine::TypeBuilder<UI_LoadScreen>& type);

    engine::Ref<engine::SceneObject> LoadingPanel;     // the curtain; active exactly while it is shown
    engine::Ref<engine::SceneObject> OverlayPanel;     // the blocking overlay
    engine::Ref<engine::Animator> mainloadingAnim;     // taken from LoadingPanel at wake
    engine::Ref<engine::Animator> overlayloadingAnim;  // taken from OverlayPanel at wake
    std::string CarSticker;    // the picture when leaving the wave mode or the tutorial
    std::string CamelSticker;  // the picture otherwise
    engine::Ref<engine::Image> Sticker;

    void WakeStep() override;
    void DestroyStep() override;

    void ShowLoading(std::function<void()> callback) override;
    engine::Sequence _ShowLoading(std::function<void()> callback);
    void HideLoading();
    void HideOnLoad(engine::Scene& scene);
    engine::Sequence CallHideLoad();

    void ShowOverlay() override;
    // `onComplete` runs 2 s later, as the overlay starts leaving; it is gone 1 s after that.
    void HideOverlay(std::function<void()> onComplete) override;

private:
    engine::Sequence HideOverlayRoutine(std::function<void()> onComplete);

    bool subscribed_ = false;
};
