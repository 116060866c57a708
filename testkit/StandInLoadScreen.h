#pragma once
// The loading curtain of a lower library's tests, whose real one (menus/UI_LoadScreen.h) stands above
// them: it counts how often it was brought down and holds the scene load it was given until the test
// lets it run, as the real curtain's entry animation does.

#include <functional>
#include <utility>

#include "interfaces/menus/IUI_LoadScreen.h"

namespace testkit {

class StandInLoadScreen : public IUI_LoadScreen {
public:
    int shown = 0;     // calls of ShowLoading
    int overlays = 0;  // calls of ShowOverlay

    void ShowLoading(std::function<void()> callback) override {
        ++shown;
        IsLoading = true;
        held_ = std::move(callback);
    }
    void ShowOverlay() override { ++overlays; }
    void HideOverlay(std::function<void()> onComplete) override {
        if (onComplete) {
            onComplete();
        }
    }
    // Runs the scene load the curtain holds, if any.
    void LetSceneLoad() {
        if (std::function<void()> load = std::exchange(held_, nullptr)) {
            load();
        }
    }

private:
    std::function<void()> held_;
};

}  // namespace testkit
