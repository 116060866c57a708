#pragma once
// The autopilot's answer to the menu's home screen: once the screen is shown and at rest, it steps
// the stage arrows until the shown stage is the wanted one, then taps play, once for each time the
// menu is loaded (a first start's tutorial and the match after it each leave from a menu of their own).

#include <string>

#include "engine/core/Object.h"
#include "menus/home/UI_HomeScreen.h"

class Taps;

class HomeScreen {
public:
    // The stage the runs go to, by its id; the game's first stage while empty.
    void WantStage(std::string id) { wanted_ = std::move(id); }

    // Taps the next arrow or play; nothing while the home screen is not shown, is moving or has been
    // left through play.
    void Answer(Taps& taps);

private:
    // The wanted stage's place among the game's stages; the first's when the game has no such stage.
    int WantedIndex() const;

    std::string wanted_;
    engine::Ref<UI_HomeScreen> playedFrom_;  // the home screen whose play was tapped
};
