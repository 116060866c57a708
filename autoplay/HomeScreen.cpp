/*
 * Works the menu one tap at a time without waiting: a call that finds the home screen absent or
 * busy returns, and a later call looks again. Answer compares the shown stage with the index found
 * for the wanted id, and reaches play once the two agree.
 */
#include "autoplay/HomeScreen.h"

#include "autoplay/Taps.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "interfaces/menus/IUI_LoadScreen.h"
#include "interfaces/profile/IGameStatics.h"
#include "menus/shell/UI_Navigation.h"
#include "menus/shell/UI_Parent.h"

namespace {

const engine::Button* Arrow(const UI_HomeScreen& home, bool right) {
    const engine::SceneObject* arrow = home.Owner().FindChild(right ? "RightArrow" : "LeftArrow");
    return arrow != nullptr ? arrow->GetComponent<engine::Button>() : nullptr;
}

// The home screen while it is the menu's current tab, settled and not on its way out.
UI_HomeScreen* HomeAtRest() {
    const UI_Parent* menu = UI_Parent::instance.Get();
    if (menu == nullptr || !menu->HomeScreen || !menu->HomeScreen->Owner().ActiveInHierarchy()) {
        return nullptr;
    }
    if (!menu->Navigation || !menu->Navigation->CanPress) {
        return nullptr;
    }
    if (const IUI_LoadScreen* curtain = IUI_LoadScreen::Instance();
        curtain != nullptr && curtain->IsLoading) {
        return nullptr;
    }
    UI_HomeScreen* home = menu->HomeScreen.Get();
    return home->MovingScenes() ? nullptr : home;
}

}  // namespace

int HomeScreen::WantedIndex() const {
    const IGameStatics* statics = IGameStatics::Instance();
    if (statics == nullptr || wanted_.empty()) {
        return 0;
    }
    // A null entry is skipped but still counted, so the result stays a position in the whole list:
    // with null, A, B, the id of B gives 2.
    for (std::size_t index = 0; index < statics->StageScriptables.size(); ++index) {
        const StageScriptable* stage = statics->StageScriptables[index].Get();
        if (stage != nullptr && stage->ID == wanted_) {
            return static_cast<int>(index);
        }
    }
    return 0;
}

void HomeScreen::Answer(Taps& taps) {
    UI_HomeScreen* home = HomeAtRest();
    if (home == nullptr || playedFrom_ == home) {
        return;
    }
    const int wanted = WantedIndex();
    // One step a call: with 0 shown and 2 wanted it taps the right arrow, and the comparison is
    // made afresh once the screen rests again.
    if (home->mapIndex != wanted) {
        const engine::Button* arrow = Arrow(*home, home->mapIndex < wanted);
        if (Taps::Pressable(arrow)) {
            taps.Tap(arrow->Owner());
        }
        return;
    }
    if (Taps::Pressable(home->PlayButton.Get())) {
        // Remembers this very object, so a newly loaded home screen compares unequal and is played
        // again.
        playedFrom_ = home;
        taps.Tap(home->PlayButton->Owner());
    }
}
