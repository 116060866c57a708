#pragma once
// What lower code reaches of the loading curtain (menus/UI_LoadScreen.h), which outlives the scenes
// and is found among the loaded scenes; a scene started on its own has none.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

class IUI_LoadScreen : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~IUI_LoadScreen() override = 0;

    // The live curtain, else the first active one among the loaded scenes; null when there is none.
    static IUI_LoadScreen* Instance() {
        if (!instance_) {
            instance_ = engine::FindFirstActive<IUI_LoadScreen>();
        }
        return instance_.Get();
    }

    bool IsLoading = false;  // from ShowLoading until the next scene has loaded

    // Brings the curtain down, unless it is already loading, and then runs `callback`, which loads the
    // next scene.
    virtual void ShowLoading(std::function<void()> callback) = 0;
    // Blocks the screen while an answer is awaited; HideOverlay runs `onComplete` once the overlay
    // starts leaving.
    virtual void ShowOverlay() = 0;
    virtual void HideOverlay(std::function<void()> onComplete) = 0;

protected:
    IUI_LoadScreen() = default;

private:
    static inline engine::Ref<IUI_LoadScreen> instance_;
};

inline IUI_LoadScreen::~IUI_LoadScreen() = default;
